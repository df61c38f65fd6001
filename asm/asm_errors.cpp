#include "asm/asm_errors.h"

#include <algorithm>

#include "asm/asm_state.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace assembler {

String FormatInstruction(const String& mnemonic, const String& op1, const String& op2) {
  String out = mnemonic;
  if (!op1.empty()) out += u" " + op1;
  if (!op2.empty()) out += u"," + op2;
  return out;
}

void RecordAssemblyError(const String& message, int line) {
  g_assemblySucceeded = false;
  if (g_asmPassNumber != 2) return;
  g_asmErrors += u"-->  " + message + u" in " + core::IntToText(line) + u"\r\n";
  core::g_buildFailed = true;
}

void DeferAssemblyError(const String& message, int line) {
  g_assemblySucceeded = false;
  if (g_asmPassNumber == 2) {
    RecordAssemblyError(message, line);
    return;
  }
  g_pendingAsmErrors.push_back({line, message});
}

static size_t s_nextPending = 0;

void BeginDeferredErrors() {
  std::stable_sort(g_pendingAsmErrors.begin(), g_pendingAsmErrors.end(),
                   [](const PendingAsmError& a, const PendingAsmError& b) { return a.line < b.line; });
  s_nextPending = 0;
}

void FlushDeferredErrors(int line) {
  while (s_nextPending < g_pendingAsmErrors.size() &&
         g_pendingAsmErrors[s_nextPending].line <= line) {
    const PendingAsmError& e = g_pendingAsmErrors[s_nextPending++];
    RecordAssemblyError(e.message, e.line);
  }
}

}  // namespace assembler
