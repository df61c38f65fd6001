#include "core/errors.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace core {

String ErrorMessageText(int code) {
  switch (code) {
    case 1: return u"Syntax Error";
    case 2: return u"Variable alredy exist";
    case 3: return u"Variable type unknow";
    case 4: return u"Variable not declared";
    case 5: return u"Bad operand";
    case 6: return u"Type mismatch";
    default: return u"Error";
  }
}

int ReportError(int code) { return ReportErrorText(ErrorMessageText(code)); }

int ReportErrorText(const String& message) {
  if (!g_compileErrorFlag)
    ConsolePrint(message + u" in " + IntToText(g_currentSourceLine) + g_crlf);
  g_compileErrorFlag = true;
  return 0;
}

}  // namespace core
