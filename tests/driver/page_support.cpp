/*
 * Builds one page from fresh state and returns its code without comment lines, together with its
 * console text and its compile and assembly results.
 */
#include "page_support.h"

#include "asm/asm_state.h"
#include "core/console.h"
#include "core/frontend.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "driver/batch_build.h"
#include "driver/generator.h"

namespace driver_test {

using namespace core;

// Puts the body between a Start label and an endless Done loop.
GeneratedPage GenerateLabelPage(const String& declarations, const String& body) {
  return GeneratePage(declarations + u"Start:\r\n" + body + u"\r\nDone: Goto Done\r\n");
}

GeneratedPage GeneratePage(const String& source) {
  driver::ResetBuildState();
  ConsoleClear();
  g_target = 0;
  g_optimizeAsm = false;
  GeneratedPage page;
  // Drops every line whose trimmed text starts with ";", which removes comments and source marks,
  // and ends each kept line with "\n" instead of CRLF.
  for (const String& line : SplitLines(driver::GenerateProgramAssembly(PreprocessSource(source))))
    if (!StartsWith(Trim(line), u";")) page.code += line + u"\n";
  page.messages = g_consoleText.text;
  page.compileError = g_compileErrorFlag;
  page.assembled = assembler::g_assemblySucceeded;
  return page;
}

}  // namespace driver_test
