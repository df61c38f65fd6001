#include "asm/assembler.h"

#include <algorithm>

#include <climits>

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "asm/directives.h"
#include "asm/encoder.h"
#include "asm/operands.h"
#include "asm/source_loader.h"
#include "asm/statement_parts.h"
#include "asm/symbols.h"
#include "core/conversions.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

constexpr int kPagesOffset = kPageSize;  // page p's bytes start at p x 0x4000

bool ValidPage(int page) { return page >= 0 && page < kPageCount; }

// The tables exist even when nobody ran the global initialisation (tools,
// fuzzing).
void EnsureTables() {
  if (g_asmLines.size() != static_cast<size_t>(kAsmLineCapacity) || g_memoryImage.empty())
    InitAssemblerGlobals();
}

// Page labels: each assembly contributes one set per page, however many
// passes it runs; earlier assemblies' entries stay.
int s_pageLabelBase[kPageCount];
bool s_pageLabelsFull[kPageCount];
int s_startPage = 0;

void RememberPassStart() {
  s_startPage = core::g_currentPage;
  for (int p = 0; p < kPageCount; ++p) s_pageLabelBase[p] = g_pageLabelCounts[p];
}

// Both passes start in the caller's page, whatever page an ORG chose.
void RestorePassStart() {
  core::g_currentPage = s_startPage;
  for (int p = 0; p < kPageCount; ++p) {
    g_pageLabelCounts[p] = s_pageLabelBase[p];
    s_pageLabelsFull[p] = false;
  }
}

void AddPageLabel(const String& name, int number) {
  int page = core::g_currentPage;
  if (!ValidPage(page)) return;
  int& count = g_pageLabelCounts[page];
  if (count >= kPageSize) {
    if (!s_pageLabelsFull[page])
      RecordAssemblyError(u"Too many labels in page " + core::IntToText(page) + u": the limit is " +
                              core::IntToText(kPageSize),
                          g_asmLineIndex);
    s_pageLabelsFull[page] = true;
    return;
  }
  int slot = page * kPageSize + count++;
  g_pageLabelNames[slot] = name;
  g_pageLabelNumbers[slot] = number;
  g_pageLabelAddresses[slot] = g_asmPc;
}

void RecordPageLabel(const String& label) {
  if (label.size() >= 4 && label.compare(0, 4, u"LAB_") == 0) AddPageLabel(label.substr(4), 0);
  else if (label.size() >= 3 && label.compare(0, 3, u"LAB") == 0)
    AddPageLabel(String(), core::ReadDecimalPrefix(label.substr(3, 64)));
}

// ";REPLACE page@label" after the statement whose 16-bit operand it patches.
void RecordFixup(const String& comment) {
  std::vector<String> pieces = core::SplitText(comment, u" ");
  std::vector<String> target = core::SplitText(pieces.size() > 1 ? pieces[1] : String(), u"@");
  if (target.size() < 2) return RecordAssemblyError(comment + kWrongFixupComment, g_asmLineIndex);
  if (g_fixupCount >= static_cast<int>(g_fixupPages.size()))
    return RecordAssemblyError(u"Too many fix-ups: the limit is " + core::IntToText(kFixupCapacity),
                               g_asmLineIndex);
  int i = g_fixupCount++;
  g_fixupPages[i] = core::ReadDecimalPrefix(target[0].substr(0, 64));
  g_fixupLabelNames[i] = core::Trim(target[1]);
  g_fixupPositions[i] = core::g_currentPage * kPagesOffset + g_asmPc + 1;
  g_fixupOrigins[i] = PlaceOfStatement(g_asmLineIndex);
  g_fixupOrigins[i].page = core::g_currentPage;
}

void TreatComment(const String& comment) {
  if (comment.empty()) return;
  if (comment.starts_with(u";XX!! WYZPLAYER MAIN")) g_wyzPlayerMainAddress = g_asmPc;
  if (comment.starts_with(u";XX!! WYZPLAYER LOOP")) g_wyzPlayerLoopAddress = g_asmPc;
  if (comment.starts_with(u";XX!! MYPLAYER LOOP")) g_myPlayerLoopAddress = g_asmPc;
  if (comment.starts_with(u";REPLACE") && g_asmPassNumber == 2) RecordFixup(comment);
}

bool DefinesSymbol(const String& label) {
  return label.size() >= 3 || (label.size() == 2 && label[0] == u'_');
}

// An anonymous label as an EQU's value: pass 1 knows those before the line.
Evaluation AnonymousEquate(const String& reference, int index) {
  if (reference == u"+_") {
    DeferAssemblyError(reference + kLabelNotYetDefined, index);
    return {0, true};
  }
  // The nearest one at or before the line, as in pass 2.
  const int found = AnonymousLabelAtOrBefore(g_asmLineAddress);
  if (found < 0) DeferAssemblyError(reference + kLabelNotExist, index);
  return {found < 0 ? 0 : found, true};
}

// NAME EQU, value: the value must be known when pass 1 meets the line, and
// pass 2 does not compute it again, so what is wrong with it is kept for
// pass 2 to list.
void DefineEquate(const StatementParts& p, int index) {
  g_asmMissingSymbol.clear();
  KeepPassOneErrors keep;
  Evaluation e = p.op2 == u"+_" || p.op2 == u"-_"
                     ? AnonymousEquate(p.op2, index)
                     : EvaluateValue(p.op2, ShownOperand(p.mnemonic) + u" EQU");
  DefineSymbol(p.mnemonic, e.valid ? e.value : 0, index);
  if (!g_asmMissingSymbol.empty()) DeferAssemblyError(g_asmMissingSymbol + kLabelNotYetDefined, index);
}

void DefineLabels(const StatementParts& p, bool isEqu, int index) {
  if (g_asmPassNumber == 1) {
    // An anonymous label counts for an EQU of -_ on its own line, as for
    // an instruction's.
    if (p.label == u"_") AddAnonymousLabel(g_asmPc);
    if (isEqu) DefineEquate(p, index);
    if (p.label != u"_" && DefinesSymbol(p.label)) DefineSymbol(p.label, g_asmPc, index);
    return;
  }
  if (isEqu) CheckSymbolDefinition(p.mnemonic, index);
  if (p.label != u"_" && DefinesSymbol(p.label)) CheckSymbolDefinition(p.label, index);
}

StatementParts s_parts;

void AssembleLine(int index) {
  g_asmLineIndex = index;
  if (g_asmPassNumber == 2) FlushDeferredErrors(index);
  SplitStatement(ReplaceMarkerWords(g_asmLines[index]), s_parts);
  const StatementParts& p = s_parts;
  // Cut short it would leave out bytes without a word.
  if (p.tooLong) {
    RecordAssemblyError(core::LeftText(p.mnemonic + u" " + (p.words.size() > 1 ? p.words[1] : String()), 40) +
                            u"..." + kStatementTooLong,
                        index);
    return;
  }
  TreatComment(p.comment);
  g_asmValueSource = 0;
  g_asmLookupFailed = false;
  if (p.hasLabel) RecordPageLabel(p.label);
  g_asmLineAddress = g_asmPc;
  bool isEqu = core::ToUpper(p.op1) == u"EQU";
  DefineLabels(p, isEqu, index);
  if (p.mnemonic.empty() || isEqu) return;
  String upper = core::ToUpper(p.mnemonic);
  if (IsDirective(upper)) {
    AssembleDirective(upper, JoinOperandWords(p));
    return;
  }
  g_asmPc += EncodeInstruction(p.mnemonic, p.op1, p.op2);
}

void RunPass(int pass) {
  g_asmErrors.clear();
  g_asmErrorList.clear();
  g_asmPassCounter = g_asmPassNumber = pass;
  g_asmPc = g_codeStartAddress;
  BeginEncoderPass(pass);
  RestorePassStart();
  if (pass == 2) BeginDeferredErrors();
  for (int i = 0; i < g_asmLineCount; ++i) AssembleLine(i);
  if (pass == 2) FlushDeferredErrors(INT_MAX);
  g_asmLength = g_asmPc - g_codeStartAddress;
  if (ValidPage(core::g_currentPage)) g_pageLengths[core::g_currentPage] = g_asmLength;
}

void LoadSource() {
  g_asmLength = 0;
  ResetSymbols();
  g_asmIncludedFileCount = 0;
  g_asmLineCount = 0;
  g_pendingAsmErrors.clear();
  g_asmPassNumber = 0;
  LoadAssemblySource(String(), 0);
}

}  // namespace

void AssembleProgram() {
  EnsureTables();
  PrepareInstructionIndex();
  g_assemblySucceeded = true;
  g_asmErrors.clear();
  g_asmErrorList.clear();
  LoadSource();
  RememberPassStart();
  RunPass(1);
  if (!g_asmMeasureOnly) RunPass(2);
  if (!g_asmErrors.empty()) g_assemblyListing += u"\r\nERROR:\r\n" + g_asmErrors + u"\r\n";
}

void AssembleDefb(const String& operands) {
  // No items at all writes nothing (an empty list of the generated code).
  if (operands.empty()) return;
  const String& statement = ImageStatementText();
  // "," outside quotes separates items; a quoted blank is a blank again.
  String text = operands;
  char16_t open = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    open = QuoteAfter(operands, i, open);
    if (text[i] == u',' && !open) text[i] = u'\t';
    else if (text[i] == kQuotedBlankCode) text[i] = u' ';
  }
  int page = core::g_currentPage * kPagesOffset;
  String chars;
  auto assembleItem = [page, &chars, &statement](const String& item) {
    // Plain decimal bytes (the lines of a binary include) need no evaluation.
    if (!item.empty() && item.size() <= 3 &&
        std::all_of(item.begin(), item.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      int value = 0;
      for (char16_t c : item) value = value * 10 + (c - u'0');
      g_asmValueSource = 1;
      CheckValueRange(value, -128, 255);
      PokeImageByte(page, g_asmPc++, value);
      return;
    }
    // A string in either quotes ('It''s', "HELLO") writes its characters.
    if (ReadQuotedString(item, chars)) {
      for (char16_t c : chars) PokeImageByte(page, g_asmPc++, c);
      return;
    }
    // An item that gives no value is refused, never left out.
    if (item.empty()) return RecordAssemblyErrorOnce(statement + kEmptyItem, g_asmLineIndex);
    Evaluation e = EvaluateValue(item, statement);
    if (!e.valid) return;
    CheckValueRange(e.value, -128, 255);
    PokeImageByte(page, g_asmPc++, e.value);
  };
  // Items between tabs, one buffer for all of them.
  String item;
  for (size_t start = 0;;) {
    size_t end = text.find(u'\t', start);
    item.assign(text, start, end == String::npos ? String::npos : end - start);
    assembleItem(item);
    if (end == String::npos) break;
    start = end + 1;
  }
}

void AssembleDefw(const String& operands) {
  // No items at all writes nothing: "DW *DWSONGS*" of a page without songs.
  if (operands.empty()) return;
  const String& statement = ImageStatementText();
  int page = core::g_currentPage * kPagesOffset;
  for (const String& item : core::SplitText(operands, u",")) {
    if (item.empty()) {
      RecordAssemblyErrorOnce(statement + kEmptyItem, g_asmLineIndex);
      continue;
    }
    Evaluation e = EvaluateValue(item, statement);
    if (!e.valid) continue;
    CheckValueRange(e.value, -32768, 65535);
    PokeImageByte(page, g_asmPc, GetLowByte(e.value));
    PokeImageByte(page, g_asmPc + 1, GetHighByte(e.value));
    g_asmPc += 2;
  }
}

int AssembleMeasureOnly(const String& text) {
  core::g_buildFailed = false;
  g_asmMeasureOnly = true;
  g_asmSourceText = text;
  AssembleProgram();
  g_asmMeasureOnly = false;
  return g_asmLength;
}

}  // namespace assembler
