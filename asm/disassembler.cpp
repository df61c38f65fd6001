/*
 * Copies a binary file into g_memoryImage from index 0 and decodes it as Z80 code into text: a
 * header of comment lines, then one labelled line per instruction. g_disasmStartAddress, set from
 * core::g_disassemblerAddress before decoding, shifts every label and relative-jump target, while
 * file offsets stay zero-based. ChooseEntry turns prefix bytes (CB, ED, DD, FD, DD CB, FD CB) into
 * an opcode-table entry. Bytes that no entry can print become one-byte DEFB lines, so decoding
 * advances on every input.
 */
#include "asm/disassembler.h"

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"
#include "platform/files.h"

namespace assembler {

using core::g_crlf;

String FormatLabelName(int v) { return u"LAB" + core::FormatHex4(v); }

String FormatHexWithH(int v) { return u"0" + core::FormatHex4(v) + u"H"; }

// Leading zeros are dropped, and "0" is used when all four digits are zero: 0x4000 gives "$4000",
// 10 gives "$A", and 0 gives "0".
String FormatHexTrimmed(int v) {
  String digits = core::FormatHex4(v);
  size_t first = digits.find_first_not_of(u'0');
  digits = first == String::npos ? String(u"0") : digits.substr(first);
  return v > 9 ? u"$" + digits : digits;
}

static int SignedByte(int b) {
  b &= 255;
  // Two's complement: 0xFD becomes 253 and then -3.
  return b > 127 ? b - 256 : b;
}

String FormatSignedDisplacement(int b) {
  int v = SignedByte(b);
  return v < 0 ? core::IntToText(v) : u"+" + core::IntToText(v);
}

String FormatRelativeTarget(int o, int d) {
  // The offset counts from the byte after the two-byte jump: start 0x4000, o 0x10 and d 0xFE give
  // 0x4010, printed as 04010H.
  return FormatHexWithH(g_disasmStartAddress + o + 2 + SignedByte(d));
}

namespace {

// The bytes of the file being decoded; nothing past its end is read.
struct Code {
  int size;
  // Reads past the end give 0, so ChooseEntry can look four bytes ahead near the end; Decodable
  // then rejects any entry that would run past size.
  int At(int o) const { return o < size ? g_memoryImage[static_cast<size_t>(o)] : 0; }
};

struct Decoded {
  // entry is the prefix group times 256 plus the opcode. value holds the operand bytes after the
  // opcode, low byte first; for DD CB and FD CB it holds the displacement.
  int entry, value;
};

Decoded ChooseEntry(const Code& code, int o) {
  int b0 = code.At(o), b1 = code.At(o + 1), b2 = code.At(o + 2), b3 = code.At(o + 3);
  int word2 = b2 + 256 * b3;
  if (b0 == 0xCB) return {kGroupCB * 256 + b1, b1 + 256 * b2};
  if (b0 == 0xED) return {kGroupED * 256 + b1, word2};
  // DD CB has to be tested before plain DD, because there the opcode is the fourth byte and the
  // displacement the third.
  if (b0 == 0xDD && b1 == 0xCB) return {kGroupDDCB * 256 + b3, b2};
  if (b0 == 0xDD) return {kGroupDD * 256 + b1, word2};
  if (b0 == 0xFD && b1 == 0xCB) return {kGroupFDCB * 256 + b3, b2};
  if (b0 == 0xFD) return {kGroupFD * 256 + b1, word2};
  return {b0, b1 + 256 * b2};
}

// An entry that the disassembler can print: a known mnemonic and operand
// kinds, and all of its bytes inside the file.
bool Decodable(const OpcodeEntry& e, const Code& code, int o) {
  return e.mnemonic > 0 && e.mnemonic < kMnemonicCount && e.kind1 >= 0 &&
         e.kind1 < kOperandKindCount && e.kind2 >= 0 && e.kind2 < kOperandKindCount &&
         o + e.length <= code.size;
}

String OperandName(int kind) { return g_operandNames[static_cast<size_t>(kind)]; }

// Fills the template of one operand; the indexed-immediate load is handled
// by the caller.
String FillOperand(int kind, String op, int v, int o) {
  if (kind == kKindByte || kind == kKindPort) op = core::ReplaceAll(op, u"nn", FormatHexTrimmed(v));
  if (kind == kKindWord || kind == kKindAddress)
    op = core::ReplaceAll(op, u"nnnn", FormatHexTrimmed(v));
  if (kind == kKindRelative) op = core::ReplaceAll(op, u"o", FormatRelativeTarget(o, v & 255));
  if (kind == kKindIndexedX || kind == kKindIndexedY)
    op = core::ReplaceAll(op, u"+o", FormatSignedDisplacement(v));
  return op;
}

String InstructionText(const OpcodeEntry& e, Decoded d, const Code& code, int o) {
  int v = d.value;
  if (e.kind1 == kKindByte || e.kind1 == kKindPort || e.kind2 == kKindByte || e.kind2 == kKindPort)
    v &= 255;
  String op1 = OperandName(e.kind1), op2 = OperandName(e.kind2);
  // DD 36 and FD 36 carry two operands, a displacement at o + 2 and a byte at o + 3, which the
  // single decoded value cannot hold.
  bool indexedImmediate = (d.entry == kGroupDD * 256 + 0x36 || d.entry == kGroupFD * 256 + 0x36);
  if (indexedImmediate) {
    op1 = core::ReplaceAll(op1, u"+o", FormatSignedDisplacement(code.At(o + 2)));
    op2 = core::IntToText(code.At(o + 3));
  } else {
    op1 = FillOperand(e.kind1, op1, v, o);
    op2 = FillOperand(e.kind2, op2, v, o);
  }
  String text = g_mnemonics[static_cast<size_t>(e.mnemonic)];
  if (e.kind1 > 0) text += u" " + op1;
  if (e.kind2 > 0) text += u"," + op2;
  return text;
}

// One line; o advances past what it decoded.
String DecodeLine(const Code& code, int& o) {
  String line = FormatLabelName(g_disasmStartAddress + o) + u": ";
  Decoded d = ChooseEntry(code, o);
  OpcodeEntry e = GetOpcodeEntry(d.entry);
  if (!Decodable(e, code, o)) {
    // No instruction, or one cut off by the end of the file.
    line += u"DEFB " + FormatHexTrimmed(code.At(o));
    // Only one byte is consumed, so decoding resumes at the very next byte.
    o += 1;
  } else {
    line += InstructionText(e, d, code, o);
    o += e.length;
  }
  return line + g_crlf;
}

// The path as a comment: a line break in it would end the comment.
String PathComment(const String& path) { return u";" + core::VisibleText(path, false) + g_crlf; }

String Header(const String& path, int start) {
  return PathComment(path) + g_crlf + u";Disassembled: " + core::FormatDateTime() + g_crlf +
         g_crlf + u";Start address: " + core::IntToText(start) + u" ($" + core::FormatHex4(start) +
         u")" + g_crlf + g_crlf;
}

String Refusal(const String& path, const String& message) {
  return PathComment(path) + g_crlf + u";" + message + g_crlf;
}

}  // namespace

String DisassembleBinaryFile(const String& path) {
  std::string file = platform::NormaliseSeparators(platform::NarrowToBytes(path));
  // A missing path gives empty text, while an unreadable or too large file gives a refusal text
  // naming the path.
  if (platform::GetPathType(file) == platform::PathType::Missing) return String();
  auto bytes = platform::LoadFileBytes(file);
  if (!bytes) return Refusal(path, u"The file cannot be read");
  long long size = static_cast<long long>(bytes->size());
  if (size > kMemoryImageSize)
    return Refusal(path, u"The file is too large to disassemble: " + core::IntToText(size) +
                             u" bytes, at most " + core::IntToText(kMemoryImageSize));
  // The image is grown to full size only when it is smaller than the file. Bytes past the file
  // keep their old contents and are never read, because At stops at size.
  if (g_memoryImage.size() < bytes->size()) g_memoryImage.resize(kMemoryImageSize, 0);
  for (size_t k = 0; k < bytes->size(); k++)
    g_memoryImage[k] = static_cast<unsigned char>((*bytes)[k]);

  int start = core::g_disassemblerAddress;
  // Set before Header and decoding, because labels and relative targets read it.
  g_disasmStartAddress = start;
  String text = Header(path, start);
  Code code{static_cast<int>(bytes->size())};
  for (int o = 0; o < code.size;) text += DecodeLine(code, o);
  return text;
}

}  // namespace assembler
