/*
 * Estimates how many bytes lines of generated Z80 assembly will take, so that a jump over a block
 * can use the short relative form when it reaches. CodeBytes splits the text into lines, and
 * LineBytes lowers each line's case and cuts its comment and label, using InsideQuotes so that a ;
 * or : inside a text is kept. It then reads the mnemonic and the comma-split operands. Data
 * directives go to DataBytes; instructions go to InstructionBytes, plus the index prefix and
 * displacement. Any line it cannot size counts as kUnsizedLine, so JumpOver then picks jp.
 */
#include "core/asm_lines.h"

#include <algorithm>
#include <vector>

#include "core/conversions.h"
#include "core/format.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace core {

namespace {

constexpr int kRelativeReach = 127;
// One past the reach, so that a single line that cannot be sized pushes the sum beyond 127 on its
// own.
constexpr int kUnsizedLine = kRelativeReach + 1;

bool IsOneOf(const String& word, std::initializer_list<const char16_t*> words) {
  for (const char16_t* w : words)
    if (word == w) return true;
  return false;
}

bool IsIndexedMemory(const String& op) {
  for (const char16_t* head : {u"(ix)", u"(iy)", u"(ix+", u"(iy+", u"(ix-", u"(iy-"})
    if (StartsWith(op, head)) return true;
  return false;
}

// Operands that take the DD or FD prefix.
bool UsesIndexRegister(const String& op) {
  return IsIndexedMemory(op) || IsOneOf(op, {u"ix", u"iy", u"ixh", u"ixl", u"iyh", u"iyl"});
}

bool IsRegisterPair(const String& op) { return IsOneOf(op, {u"bc", u"de", u"hl", u"sp", u"af", u"ix", u"iy"}); }

bool IsRegister(const String& op) {
  return IsRegisterPair(op) || UsesIndexRegister(op) ||
         IsOneOf(op, {u"a", u"b", u"c", u"d", u"e", u"h", u"l", u"i", u"r", u"af'", u"(hl)", u"(bc)", u"(de)",
                      u"(sp)", u"(c)"});
}

// "(label)" or "($C000)": memory at a written address.
bool IsAddress(const String& op) { return StartsWith(op, u"(") && EndsWith(op, u")") && !IsRegister(op); }

// Which characters lie in a text or are its quote marks: ' or " opens one up
// to the same mark, a backslash in "..." takes the next character along;
// the ' of af' opens none.
std::vector<bool> InsideQuotes(const String& text) {
  std::vector<bool> inside(text.size(), false);
  char16_t mark = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (mark != 0) {
      inside[i] = true;
      // Within "..." a backslash and the character after it are both marked, and the loop steps
      // past that character, so \" does not close the text; within '...' a backslash is ordinary.
      if (mark == u'"' && c == u'\\' && i + 1 < text.size()) inside[++i] = true;
      else if (c == mark) mark = 0;
    } else if (c == u'"' || (c == u'\'' && !(i >= 2 && text.compare(i - 2, 2, u"af") == 0))) {
      // The test above lets a ' that comes right after "af" open nothing, as in ex af,af'.
      mark = c;
      inside[i] = true;
    }
  }
  return inside;
}

// Operands split at the commas outside texts, trimmed.
std::vector<String> Operands(const String& text) {
  // Starting with one empty item means text without commas gives exactly one operand.
  std::vector<String> items(1);
  const std::vector<bool> inside = InsideQuotes(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u',' && !inside[i])
      items.emplace_back();
    else
      items.back().push_back(text[i]);
  }
  for (String& item : items) item = Trim(item);
  // A blank operand text yields no operands rather than one empty one, while "a," still gives "a"
  // and "".
  if (items.size() == 1 && items[0].empty()) items.clear();
  return items;
}

int DataBytes(const String& mnemonic, const std::vector<String>& ops) {
  if (IsOneOf(mnemonic, {u"defw", u"dw", u".dw"})) return 2 * static_cast<int>(ops.size());
  if (mnemonic == u"defs") {
    // Only a single operand of plain decimal digits, shorter than 4 characters (0 to 999), is
    // read: "defs 10" gives 10, while "defs $10" or "defs 1000" gives kUnsizedLine.
    const bool written = ops.size() == 1 && !ops[0].empty() && ops[0].find_first_not_of(u"0123456789") == String::npos;
    return written && ops[0].size() < 4 ? ReadDecimalPrefix(ops[0]) : kUnsizedLine;
  }
  int bytes = 0;
  // A quoted item counts the characters between its quotes and any other item counts one byte, so
  // "db 'hi',13" gives 3.
  for (const String& item : ops)
    bytes += item.size() >= 2 && (item.front() == u'\'' || item.front() == u'"') && item.back() == item.front()
                 ? static_cast<int>(item.size()) - 2
                 : 1;
  return bytes;
}

// Size of ld before any index prefix, traced: ld hl,(x) 3; ld de,(x) 4; ld sp,hl 1; ld bc,1234 3;
// ld (x),a 3; ld a,b 1; ld a,5 2; ld a,i 2. An (ix+d) operand counts as a register here, and
// LineBytes adds its prefix and displacement.
int LoadBytes(const String& to, const String& from) {
  if (IsOneOf(to, {u"i", u"r"}) || IsOneOf(from, {u"i", u"r"})) return 2;
  const String& pair = IsRegisterPair(to) ? to : from;
  const String& other = IsRegisterPair(to) ? from : to;
  if (IsRegisterPair(pair) && IsAddress(other)) return IsOneOf(pair, {u"hl", u"ix", u"iy"}) ? 3 : 4;
  if (to == u"sp" && IsRegisterPair(from)) return 1;
  if (IsRegisterPair(to)) return 3;
  if (IsAddress(to) || IsAddress(from)) return 3;
  return IsRegister(from) ? 1 : 2;
}

int ArithmeticBytes(const String& mnemonic, const std::vector<String>& ops) {
  // add hl,bc is one byte, while adc or sbc with a register pair takes two.
  if (ops.size() == 2 && IsRegisterPair(ops[0])) return mnemonic == u"add" ? 1 : 2;
  const String& source = ops.back();
  // The last operand decides: "sub b", "and a" and "cp (hl)" give 1, and an immediate such as "cp
  // 5" gives 2.
  return IsRegister(source) ? 1 : 2;
}

// Bytes of one instruction without its index prefix and displacement.
int InstructionBytes(const String& m, const std::vector<String>& ops) {
  if (IsOneOf(m, {u"nop", u"halt", u"di", u"ei", u"exx", u"rla", u"rra", u"rlca", u"rrca", u"daa", u"cpl", u"scf",
                  u"ccf", u"ret", u"rst", u"push", u"pop", u"ex", u"inc", u"dec"}))
    return 1;
  if (IsOneOf(m, {u"neg", u"retn", u"reti", u"rrd", u"rld", u"ldi", u"ldir", u"ldd", u"lddr", u"cpi", u"cpir", u"cpd",
                  u"cpdr", u"ini", u"inir", u"ind", u"indr", u"outi", u"otir", u"outd", u"otdr", u"im", u"in",
                  u"out", u"jr", u"djnz", u"rlc", u"rrc", u"rl", u"rr", u"sla", u"sra", u"sll", u"srl", u"bit",
                  u"set", u"res"}))
    return 2;
  if (m == u"call") return 3;
  // jp (hl) is one byte, and jp (ix) also gets its prefix added by LineBytes.
  if (m == u"jp") return ops.size() == 1 && IsRegister(ops[0]) ? 1 : 3;
  if (m == u"ld" && ops.size() == 2) return LoadBytes(ops[0], ops[1]);
  if (IsOneOf(m, {u"add", u"adc", u"sub", u"sbc", u"and", u"xor", u"or", u"cp"}) && !ops.empty())
    return ArithmeticBytes(m, ops);
  // Zero marks an unknown mnemonic, which LineBytes turns into kUnsizedLine.
  return 0;
}

int LineBytes(const String& line) {
  String text = ToLower(line);
  // A comment starts at a ";" outside texts; a label ends at a ":" outside them.
  const std::vector<bool> inside = InsideQuotes(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (inside[i]) continue;
    if (text[i] == u';') {
      text.resize(i);
      break;
    }
    // The label up to its colon is replaced by spaces of the same length, so the indices into
    // inside still match the text.
    if (text[i] == u':') text = String(i + 1, u' ') + text.substr(i + 1);
  }
  text = Trim(text);
  if (text.empty()) return 0;
  const size_t blank = text.find_first_of(u" \t");
  const String mnemonic = text.substr(0, blank);
  const std::vector<String> ops = Operands(blank == String::npos ? String() : text.substr(blank + 1));
  if (IsOneOf(mnemonic, {u"defb", u"db", u".db", u"defm", u"defw", u"dw", u".dw", u"defs"}))
    return DataBytes(mnemonic, ops);
  const int bytes = InstructionBytes(mnemonic, ops);
  if (bytes == 0) return kUnsizedLine;
  // The index prefix, and a displacement after it for (ix+d) but jp (ix).
  int extra = 0;
  for (const String& op : ops)
    if (UsesIndexRegister(op)) extra = std::max(extra, IsIndexedMemory(op) && mnemonic != u"jp" ? 2 : 1);
  return bytes + extra;
}

}  // namespace

String Lines(std::initializer_list<String> lines) {
  String out;
  for (const String& line : lines) out += line + g_crlf;
  return out;
}

String HexOperand(long long value) { return u"$" + FormatHex4(value); }

int CodeBytes(const String& lines) {
  int bytes = 0;
  for (const String& line : SplitLines(lines)) bytes += LineBytes(line);
  return bytes;
}

String JumpOver(const String& condition, const String& label, const String& between) {
  const String target = condition.empty() ? label : condition + u"," + label;
  // For example, when between holds "ld a,5" (2 bytes) and "call x" (3 bytes), the sum is 5 and
  // the result is "jr nz,label".
  return (CodeBytes(between) <= kRelativeReach ? u"jr " : u"jp ") + target;
}

}  // namespace core
