/*
 * Turns one instruction statement into its opcode-table entry and, in pass 2, into its bytes in
 * the memory image. EncodeInstruction upper-cases the words, maps the mnemonic to an id and each
 * operand to up to three candidate kinds. It then tries the kind pairs in order through an index
 * keyed by id and both kinds; the first entry found gives the length from the table. Each byte
 * goes through Put and PokeImageByte at page core::g_currentPage, address g_asmPc, and error
 * messages quote s_statement. So BeginImageStatement must run before a statement's writes, and
 * BeginEncoderPass(2) before pass 2, for overwritten bytes to be tracked.
 */
#include "asm/encoder.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "asm/asm_errors.h"
#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "asm/operands.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

constexpr int kKindCount = kOperandKindCount;
constexpr int kEntryCount = kOpcodeEntryCount;

std::vector<int> s_entryIndex;       // (id, k1, k2) -> first entry, or -1
std::vector<int> s_indexedTable;     // the table the index was built from
std::unordered_map<String, int> s_mnemonicIds, s_operandKinds;

// A flat index: with K kinds, the triple (id, k1, k2) sits at (id*K + k1)*K + k2, so every
// in-range triple has its own slot.
int Key(int id, int k1, int k2) { return (id * kKindCount + k1) * kKindCount + k2; }

void BuildNameMaps() {
  s_mnemonicIds.clear();
  s_operandKinds.clear();
  // Walking down lets the lowest index win when two entries share a name; index 0 is left out, so
  // 0 can mean no match.
  for (int i = static_cast<int>(std::size(g_mnemonics)) - 1; i >= 1; --i) s_mnemonicIds[g_mnemonics[i]] = i;
  for (int i = static_cast<int>(std::size(g_operandNames)) - 1; i >= 1; --i)
    s_operandKinds[g_operandNames[i]] = i;
}

// One operand's kinds and value, as the search uses them.
struct Operand {
  int kinds[3] = {0, 0, 0};
  int kindCount = 1;
  int value = 0;
  bool numeric = false;
};

bool IsBitOrModeMnemonic(int id) {
  return id == kMnemonicRst || id == kMnemonicIm || id == kMnemonicBit || id == kMnemonicRes || id == kMnemonicSet;
}

Operand ByName(const String& upper) {
  Operand o;
  o.kinds[0] = FindOperandKindByName(upper);
  return o;
}

Operand General(const String& text, const String& upper) {
  OperandClass c = ClassifyOperand(text);
  Operand o;
  // A first kind above 50 marks a numeric operand, and all its candidate kinds and its value are
  // kept. Otherwise a table name, where one matches, wins over the classifier's kind.
  if (c.kinds[0] > 50) {
    for (int i = 0; i < c.kindCount; ++i) o.kinds[i] = c.kinds[i];
    o.kindCount = c.kindCount;
    o.value = c.value;
    o.numeric = true;
    return o;
  }
  int byName = FindOperandKindByName(upper);
  o.kinds[0] = byName ? byName : c.kinds[0];
  return o;
}

// Per statement: the instruction text for messages and whether a byte went
// outside the image already.
struct Statement {
  String text;
  bool outsideReported = false;
};
Statement s_statement;

// The kind of a fixed operand's value, 0 when the instruction has none: RST
// goes to 0, 8, ... 38H, IM takes 0 to 2, BIT, RES and SET 0 to 7.
int FixedKind(int id, int value) {
  if (id == kMnemonicRst) {
    if (value < 0 || value > 0x38 || value % 8 != 0) return 0;
    // For RST 18H, 0x18 / 8 = 3 gives kKindRst8 + 2, RST 0 takes kKindDigit0, and 0x1C fails the
    // multiple-of-8 test and gives 0.
    return value == 0 ? kKindDigit0 : kKindRst8 + value / 8 - 1;
  }
  int highest = id == kMnemonicIm ? 2 : 7;
  return value >= 0 && value <= highest ? kKindDigit0 + value : 0;
}

const char16_t* FixedRange(int id) {
  if (id == kMnemonicRst) return kRstTargets;
  return id == kMnemonicIm ? kInterruptModes : kBitNumbers;
}

// The first operand of RST, IM, BIT, RES and SET: a register stands by name
// (no such instruction), a number is computed (38H, $38, 56, 7*8 alike) and
// must be one of the instruction's fixed values.
Operand Fixed(int id, const String& text, const String& upper) {
  Operand o = ByName(upper);
  // A name outside the digit-to-RST range is returned as it is, and the opcode lookup then fails
  // on it.
  if (o.kinds[0] != kKindNone && (o.kinds[0] < kKindDigit0 || o.kinds[0] > kKindRst38)) return o;
  Evaluation e = EvaluateOperand(text);
  if (!e.valid) return o;
  o.kinds[0] = FixedKind(id, e.value);
  if (o.kinds[0] == kKindNone) {
    // Pass 1 may not know every name yet; the length stays that of the
    // instruction.
    if (g_asmPassNumber == 2)
      RecordAssemblyError(s_statement.text + FixedRange(id) + core::IntToText(e.value), g_asmLineIndex);
    // Forced to kKindDigit0 so that the lookup still finds the instruction and both passes give it
    // the same length.
    o.kinds[0] = kKindDigit0;
  }
  return o;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Byte fields accept -128 to 255, so signed and unsigned forms both pass; -1 is written as 0xFF by
// the & 255 in PokeImageByte.
void CheckByte(int v) { CheckValueRange(v, -128, 255); }
void CheckWord(int v) { CheckValueRange(v, -32768, 65535); }
void CheckDisplacement(int v) { CheckValueRange(v, -128, 127); }

bool IsByteKind(int k) { return k == 51 || k == 53 || k == 55; }
bool IsWordKind(int k) { return k == 52 || k == 54; }
bool IsIndexedKind(int k) { return k == 56 || k == 57; }

void Put(int offset, int value) { PokeImageByte(core::g_currentPage * kPageSize, g_asmPc + offset, value); }

void CheckPlainValue(int k1, int k2, int v) {
  if (k1 == 55 || k2 == 55) return;  // the jump rule checked it
  if (IsByteKind(k1) || IsByteKind(k2)) CheckByte(v);
  else if (IsWordKind(k1) || IsWordKind(k2)) CheckWord(v);
}

// d and n are the first and second operands' own values. An indexed first operand with a kind-51
// second operand writes both: the displacement at byte 2 and the byte at byte 3.
void WriteIndexedOperands(int k1, int k2, int v, int d, int n) {
  if (IsIndexedKind(k1) && k2 == 51) {
    CheckDisplacement(d);
    CheckByte(n);
    Put(2, d);
    Put(3, n);
  } else if (IsByteKind(k1) || IsByteKind(k2) || IsIndexedKind(k1) || IsIndexedKind(k2)) {
    if (IsIndexedKind(k1) || IsIndexedKind(k2)) CheckDisplacement(v);
    else CheckByte(v);
    Put(2, v);
  } else if (IsWordKind(k1) || IsWordKind(k2)) {
    CheckWord(v);
    Put(2, GetLowByte(v));
    Put(3, GetHighByte(v));
  }
}

void WriteInstruction(int entry, int k1, int k2, int v, int d, int n) {
  // entry holds group * 256 + opcode. Group 0 is unprefixed, 1 is CB, 2 is ED, 3 is DD and 5 is
  // FD; group 4 writes DD CB, and any other group writes FD CB, with the displacement placed
  // before the opcode.
  int group = entry / 256, op = entry & 255;
  switch (group) {
    case 0:
      Put(0, op);
      WritePlainOperand(k1, k2, v);
      break;
    case 1:
      Put(0, 0xCB);
      Put(1, op);
      break;
    case 2:
      Put(0, 0xED);
      Put(1, op);
      WriteEdWordOperand(k1, k2, v);
      break;
    case 3:
    case 5:
      Put(0, group == 3 ? 0xDD : 0xFD);
      Put(1, op);
      WriteIndexedOperands(k1, k2, v, d, n);
      break;
    default:
      CheckDisplacement(v);
      Put(0, group == 4 ? 0xDD : 0xFD);
      Put(1, 0xCB);
      Put(2, v);
      Put(3, op);
  }
}

// JR and DJNZ: a target written as an address becomes an offset from the
// next instruction; a plain number is the offset itself.
int RelativeOffset(int v) {
  long long offset = v;
  // At g_asmPc 0x4000, a target of 0x4010 gives 0x4010 - 0x4000 - 2 = 14, and a target of 0x3FFE
  // gives -4, which is returned as 252 by the & 255.
  if (g_asmValueSource == 0 || g_asmValueSource == 2) offset = static_cast<long long>(v) - g_asmPc - 2;
  if (offset < -128 || offset > 127) {
    RecordAssemblyError(s_statement.text + kAddressUnreachable + core::IntToText(offset), g_asmLineIndex);
    return static_cast<int>(offset);
  }
  return static_cast<int>(offset) & 255;
}

}  // namespace

void PrepareInstructionIndex() {
  if (s_mnemonicIds.empty()) BuildNameMaps();
  // Rebuilt only when the index is empty or g_opcodeTable no longer equals the copy it was built
  // from.
  if (!s_entryIndex.empty() && s_indexedTable == g_opcodeTable) return;
  s_indexedTable = g_opcodeTable;
  s_entryIndex.assign(kMnemonicCount * kKindCount * kKindCount, -1);
  // Each entry is four ints: the mnemonic id, two kinds, and the length that EncodeInstruction
  // returns. A short table limits the count.
  int entries = std::min(kEntryCount, static_cast<int>(g_opcodeTable.size() / 4));
  // Filled from the last entry down, so the index keeps the first entry of any triple; entries
  // with out-of-range values are skipped.
  for (int e = entries - 1; e >= 0; --e) {
    int id = g_opcodeTable[4 * e], k1 = g_opcodeTable[4 * e + 1], k2 = g_opcodeTable[4 * e + 2];
    if (id < 0 || id >= kMnemonicCount || k1 < 0 || k1 >= kKindCount || k2 < 0 || k2 >= kKindCount) continue;
    s_entryIndex[Key(id, k1, k2)] = e;
  }
}

int FindMnemonicId(const String& upperName) {
  auto it = s_mnemonicIds.find(upperName);
  return it == s_mnemonicIds.end() ? 0 : it->second;
}

int FindOperandKindByName(const String& upperText) {
  auto it = s_operandKinds.find(upperText);
  return it == s_operandKinds.end() ? 0 : it->second;
}

int FindOpcodeEntry(int mnemonicId, int kind1, int kind2) {
  if (s_entryIndex.empty()) PrepareInstructionIndex();
  if (mnemonicId < 0 || mnemonicId >= kMnemonicCount || kind1 < 0 || kind1 >= kKindCount || kind2 < 0 ||
      kind2 >= kKindCount)
    return -1;
  return s_entryIndex[Key(mnemonicId, kind1, kind2)];
}

int GetHighByte(int v) { return (v >> 8) & 255; }
int GetLowByte(int v) { return v & 255; }

namespace {
// Pass 2: the statement (index + 1) that wrote each byte of the image, 0 for
// none yet; a later statement writing there again is an error.
std::vector<int> s_byteWriter;
bool s_overwriteReported = false;

void NoteWrittenByte(size_t index, int address) {
  if (g_asmPassNumber != 2) return;
  int& writer = s_byteWriter[index];
  // Stored as line index + 1 so that 0 can mean unwritten; a statement writing its own byte again
  // is not an error.
  int self = g_asmLineIndex + 1;
  if (writer != 0 && writer != self && !s_overwriteReported) {
    // Once per pass: an ORG over a whole page would otherwise list every line.
    s_overwriteReported = true;
    String file = IncludedFileOfStatement(g_asmLineIndex);
    char hex[8];
    // Address 16384 prints as $4000; eight chars hold those five characters and the terminator.
    std::snprintf(hex, sizeof hex, "$%04X", static_cast<unsigned>(address) & 0xFFFF);
    RecordAssemblyError(s_statement.text + kBytesWrittenTwice + platform::WidenBytes(hex) +
                            (file.empty() ? String() : u" (file " + platform::VisibleText(file, false) + u")"),
                        g_asmLineIndex);
  }
  writer = self;
}
}  // namespace

// Once per pass: a page far too long would otherwise list every line.
static bool s_windowLeft = false;

void BeginEncoderPass(int pass) {
  s_windowLeft = false;
  if (pass != 2) return;
  // One slot per image byte, all 0 at the start of pass 2. In pass 1 the vector keeps its
  // contents, but NoteWrittenByte returns at once.
  s_byteWriter.assign(g_memoryImage.size(), 0);
  s_overwriteReported = false;
}

bool PokeImageByte(int pageOffset, int address, int value) {
  // With g_asmPageWindowOnly set, only addresses from kPageSize up to 2 * kPageSize - 1 are
  // written. s_windowLeft keeps the error to at most one per pass.
  if (g_asmPageWindowOnly && (address < kPageSize || address >= 2 * kPageSize)) {
    if (!s_statement.outsideReported && !s_windowLeft)
      RecordAssemblyError(s_statement.text + kOutsidePageWindow, g_asmLineIndex);
    s_windowLeft = true;
    s_statement.outsideReported = true;
    return false;
  }
  long long index = static_cast<long long>(pageOffset) + address;
  // The sum is taken as long long, so a negative or very large sum fails the bounds test instead
  // of wrapping.
  if (index >= 0 && index < static_cast<long long>(g_memoryImage.size())) {
    if (static_cast<size_t>(index) < s_byteWriter.size()) NoteWrittenByte(static_cast<size_t>(index), address);
    g_memoryImage[static_cast<size_t>(index)] = value & 255;
    return true;
  }
  if (!s_statement.outsideReported) {
    s_statement.outsideReported = true;
    RecordAssemblyError(s_statement.text + kOutsideImage, g_asmLineIndex);
  }
  return false;
}

void WriteEdWordOperand(int kind1, int kind2, int value) {
  // Only kind 54 carries a word after ED; it is stored low byte first at g_asmPc + 2 and + 3.
  if (kind1 != 54 && kind2 != 54) return;
  CheckWord(value);
  Put(2, GetLowByte(value));
  Put(3, GetHighByte(value));
}

void WritePlainOperand(int kind1, int kind2, int value) {
  CheckPlainValue(kind1, kind2, value);
  if (IsByteKind(kind1) || IsByteKind(kind2)) {
    Put(1, value);
  } else if (IsWordKind(kind1) || IsWordKind(kind2)) {
    Put(1, GetLowByte(value));
    Put(2, GetHighByte(value));
  }
}

void CheckValueRange(int value, int low, int high) {
  // No check in pass 1, where names may still be unknown, nor for a statement whose symbol lookup
  // failed.
  if (g_asmPassNumber != 2 || g_asmLookupFailed || InRange(value, low, high)) return;
  RecordAssemblyError(s_statement.text + kValueOutOfRange + core::IntToText(value), g_asmLineIndex);
}

const String& ImageStatementText() { return s_statement.text; }

void BeginImageStatement(const String& text) {
  s_statement.text = text;
  s_statement.outsideReported = false;
}

int EncodeInstruction(const String& mnemonic, const String& op1, const String& op2) {
  String upMn = core::ToUpper(mnemonic), up1 = core::ToUpper(op1), up2 = core::ToUpper(op2);
  BeginImageStatement(FormatInstruction(ShownOperand(upMn), ShownOperand(up1), ShownOperand(up2)));
  int id = FindMnemonicId(upMn);
  if (id == 0) RecordAssemblyError(s_statement.text + kOpCodeNotExist, g_asmLineIndex);

  Operand a, b;
  if (!op1.empty()) {
    a = IsBitOrModeMnemonic(id) ? Fixed(id, op1, up1) : General(op1, up1);
    if (a.kinds[0] == 0) RecordAssemblyError(s_statement.text + kFirstOperandNotExist, g_asmLineIndex);
  }
  if (!op2.empty()) {
    b = up2 == u"AF'" ? ByName(up2) : General(op2, up2);
    if (b.kinds[0] == 0) RecordAssemblyError(s_statement.text + kSecondOperandNotExist, g_asmLineIndex);
  }
  // When both operands are numeric, the second one's value is used.
  int v = b.numeric ? b.value : a.numeric ? a.value : 0;
  // Only pass 2 converts JR and DJNZ targets: pass 1 needs just the length, and labels further on
  // may still be unknown.
  if (g_asmPassNumber == 2 && (id == kMnemonicJr || id == kMnemonicDjnz)) v = RelativeOffset(v);

  for (int i = 0; i < a.kindCount; ++i) {
    for (int j = 0; j < b.kindCount; ++j) {
      int entry = FindOpcodeEntry(id, a.kinds[i], b.kinds[j]);
      if (entry < 0) continue;
      // Pass 1 returns the length without writing; pass 2 writes the bytes and then returns the
      // same length.
      if (g_asmPassNumber == 2) WriteInstruction(entry, a.kinds[i], b.kinds[j], v, a.value, b.value);
      return g_opcodeTable[4 * entry + 3];
    }
  }
  // No candidate pair matched, so the error is recorded and the length is 0.
  RecordAssemblyError(s_statement.text + kInstructionNotExist, g_asmLineIndex);
  return 0;
}

}  // namespace assembler
