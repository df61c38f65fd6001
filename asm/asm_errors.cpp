/*
 * Records assembler errors in a way that depends on the pass. In pass 2 an error is added to the
 * text list g_asmErrors and to the structured g_asmErrorList, and the build is marked failed. In
 * pass 1 an error only clears the success flag, unless a KeepPassOneErrors guard is alive; then it
 * is queued in g_pendingAsmErrors. BeginDeferredErrors sorts that queue by statement before pass
 * 2, and FlushDeferredErrors lists each entry as pass 2 reaches its statement. Each error's place
 * comes from g_asmLineOrigins, or from the loader when the statement index is out of range.
 */
#include "asm/asm_errors.h"

#include <algorithm>

#include "asm/asm_state.h"
#include "asm/source_loader.h"
#include "asm/statement_parts.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace assembler {

String FormatInstruction(const String& mnemonic, const String& op1, const String& op2) {
  String out = mnemonic;
  if (!op1.empty()) out += u" " + op1;
  if (!op2.empty()) out += u"," + op2;
  return out;
}

String ShownOperand(std::u16string_view operand) {
  // A 100-character operand shows as its first 80 characters plus "...".
  constexpr size_t kShownLength = 80;
  String shown(operand.substr(0, kShownLength));
  for (char16_t& c : shown)
    if (c == kQuotedBlankCode) c = u' ';
  if (operand.size() > kShownLength) shown += u"...";
  return shown;
}

namespace {

// True only while a KeepPassOneErrors lives; each guard restores the value it found, so guards
// nest.
bool s_keepPassOneErrors = false;

// A statement's place; past the last statement, where the loader is (an
// include that failed to load).
AsmLineOrigin OriginOf(int line) {
  // The index must be below both the statement count and the origins table's size.
  if (line >= 0 && line < g_asmLineCount && line < static_cast<int>(g_asmLineOrigins.size()))
    return g_asmLineOrigins[static_cast<size_t>(line)];
  return LoaderOrigin();
}

AsmError PlaceOf(const AsmLineOrigin& origin) {
  AsmError e{String(), origin.sourceLine, String(), origin.fileLine};
  // An origin file of -1 or out of range leaves the file empty, meaning the assembled text.
  if (origin.file >= 0 && origin.file < static_cast<int>(g_asmOriginFiles.size()))
    e.file = g_asmOriginFiles[static_cast<size_t>(origin.file)];
  return e;
}

void Record(const String& message, int line, const AsmLineOrigin& origin) {
  g_assemblySucceeded = false;
  // Pass 1 with the guard queues the error; any pass other than 2 (such as 0 while loading)
  // otherwise only clears the flag.
  if (g_asmPassNumber == 1 && s_keepPassOneErrors) {
    g_pendingAsmErrors.push_back({line, message, origin});
    return;
  }
  if (g_asmPassNumber != 2) return;
  // RecordAssemblyErrorOnce searches for exactly this text, so both must build it the same way.
  g_asmErrors += u"-->  " + core::VisibleText(message) + u" in " + core::IntToText(line) + u"\r\n";
  AsmError e = PlaceOf(origin);
  e.message = core::VisibleText(message);
  g_asmErrorList.push_back(std::move(e));
  core::g_buildFailed = true;
}

}  // namespace

AsmError PlaceOfStatement(int line) { return PlaceOf(OriginOf(line)); }

String IncludedFileOfStatement(int line) {
  AsmLineOrigin origin = OriginOf(line);
  return origin.included ? PlaceOf(origin).file : String();
}

void RecordAssemblyError(const String& message, int line) { Record(message, line, OriginOf(line)); }

void RecordAssemblyErrorOnce(const String& message, int line) {
  // Only the statement's own lines can hold the text: they start at or
  // after the list's length when the statement first recorded one.
  static int s_line = -1;
  static size_t s_from = 0;
  // The search start is reset for a new statement, or when the list has shrunk below it because a
  // new pass cleared it.
  if (line != s_line || s_from > g_asmErrors.size()) {
    s_line = line;
    s_from = g_asmErrors.size();
  }
  String listed = u"-->  " + core::VisibleText(message) + u" in " + core::IntToText(line) + u"\r\n";
  if (g_asmErrors.find(listed, s_from) == String::npos) RecordAssemblyError(message, line);
  else g_assemblySucceeded = false;
}

// Queues in any pass but 2 whether or not a guard is alive.
void DeferAssemblyError(const String& message, int line) {
  g_assemblySucceeded = false;
  if (g_asmPassNumber == 2) {
    RecordAssemblyError(message, line);
    return;
  }
  g_pendingAsmErrors.push_back({line, message, OriginOf(line)});
}

KeepPassOneErrors::KeepPassOneErrors() : previous_(s_keepPassOneErrors) { s_keepPassOneErrors = true; }
KeepPassOneErrors::~KeepPassOneErrors() { s_keepPassOneErrors = previous_; }

static size_t s_nextPending = 0;

void BeginDeferredErrors() {
  // A stable sort keeps errors of the same statement in the order they were recorded.
  std::stable_sort(g_pendingAsmErrors.begin(), g_pendingAsmErrors.end(),
                   [](const PendingAsmError& a, const PendingAsmError& b) { return a.line < b.line; });
  s_nextPending = 0;
}

void FlushDeferredErrors(int line) {
  // Lines must come in rising order: the cursor only moves forward, and the last call with INT_MAX
  // lists what remains.
  while (s_nextPending < g_pendingAsmErrors.size() &&
         g_pendingAsmErrors[s_nextPending].line <= line) {
    const PendingAsmError& e = g_pendingAsmErrors[s_nextPending++];
    Record(e.message, e.line, e.origin);
  }
}

}  // namespace assembler
