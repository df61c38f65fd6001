#include "core/dim.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/operand_kind.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "core/variables.h"
#include "core/literal_bytes.h"

namespace core {

namespace {

constexpr const char16_t* kAsWord = u"_*as*_";
constexpr const char16_t* kAtWord = u"_*at*_";

// The declaration's pieces between its words As (and At): a text after "="
// keeps every character it holds.
std::vector<String> PiecesBetweenWords(const String& text, bool atToo) {
  std::vector<String> pieces;
  for (const String& piece : SplitText(text, kAsWord)) {
    if (!atToo) pieces.push_back(piece);
    else
      for (const String& part : SplitText(piece, kAtWord)) pieces.push_back(part);
  }
  return pieces;
}

struct TypeSpelling {
  const char16_t* text;
  int code;
};

const std::array<TypeSpelling, 12> kTypeSpellings = {{
    {u"BYTE", 1}, {u"Byte", 1}, {u"byte", 1},
    {u"INT", 2}, {u"Int", 2}, {u"int", 2},
    {u"FLOAT", 4}, {u"Float", 4}, {u"float", 4},
    {u"STRING", 5}, {u"String", 5}, {u"string", 5},
}};

// Commas inside parentheses, however deep, become protected commas.
String ProtectInnerCommas(const String& text) {
  String out = text;
  int depth = 0;
  for (char16_t& c : out) {
    if (c == u'(') ++depth;
    else if (c == u')') depth = depth > 0 ? depth - 1 : 0;
    else if (c == u',' && depth > 0) c = kProtectedComma;
  }
  return out;
}

// "var_" and the name as the program wrote it, and the numbers of an element.
String VariableLabel(const String& name, const String& numbers = String()) {
  return u"var_" + WithoutUserNameMarks(name) + numbers;
}

// Appends an entry with its label (+ "_b" for the upper word of a FLOAT), made
// apart from the labels of the variables before it when it adds equates for
// them. The index, or -1.
int AppendLabelledEntry(const String& name, const String& natural, int code, int address,
                        bool withEquates) {
  const String label = withEquates ? FreeVariableLabel(natural, code == kFloatType) : natural;
  int index = AppendVariable(name, label, code, address);
  if (withEquates) AddEquate(label, address);
  if (code == kFloatType) {
    SetVariableHighLabel(index, label + u"_b");
    if (withEquates) AddEquate(label + u"_b", address + 2);
  }
  return index;
}

// A name the front end took for a keyword ("_*step*_") could never be read
// back as a variable; one declared already is declared twice.
bool ReportIfUnusableName(const String& name) {
  size_t open = name.find(u"_*");
  if (open != String::npos) {
    size_t close = name.find(u"*_", open + 2);
    String word = name.substr(open + 2, close == String::npos ? String::npos : close - open - 2);
    if (!word.empty()) word[0] = static_cast<char16_t>(ToUpper(word.substr(0, 1))[0]);
    ReportErrorText(word + u" is a keyword: a variable needs another name");
    return true;
  }
  if (!IsVariableDeclared(name)) return false;
  ReportError(2);
  return true;
}

// A declaration needing more entries than the table has free is refused
// whole; the message says what it asks for against what is left, since the
// fixed entries and the arrays' elements make the capacity a poor guide.
bool ReportIfNoRoom(const String& name, long long entries) {
  long long left = static_cast<long long>(g_varNames.size()) - g_variableCount;
  if (entries <= left) return false;
  ReportErrorText(u"Too many variables: " + name + u" needs " + IntToText(entries) +
                  u" entries of the variable table, " + IntToText(left < 0 ? 0 : left) + u" are left");
  return true;
}

// A declared variable must lie inside one region of free RAM (see
// VariableRegionOf); otherwise the build stops naming the page and the
// variable.
bool ReportIfOutOfMemory(const String& name, long long start, long long end) {
  if (VariableRegionOf(start, end) >= 0) return false;
  long long first = start + kVariableAreaStart, last = end + kVariableAreaStart - 1;
  String where = first > 0xFFFF || last > 0xFFFF
                     ? String(u"end beyond $FFFF")
                     : u"take $" + FormatHex4(static_cast<int>(first)) + u"-$" + FormatHex4(static_cast<int>(last));
  // A variable that starts in the cartridge's RAM above the stack is held
  // against that region's bounds, not those of the variable memory.
  long long floor = g_stackAddress > kHighRamFloor ? g_stackAddress : kHighRamFloor;
  bool high = g_target == 0 && first >= floor && first < kSystemAreaStart;
  String region = high ? u"the RAM above the stack $" + FormatHex4(static_cast<int>(floor)) + u"-$" +
                             FormatHex4(kSystemAreaStart - 1)
                       : u"the variable memory $" + FormatHex4(kVariableAreaStart) + u"-$" +
                             FormatHex4(kVariableAreaEnd - 1);
  // A later page's variables follow those of the pages before it; pages
  // switched in and out with SetVarsPage may lay theirs over them instead.
  String overlay = g_currentPage > 0 ? String(u"; a page whose variables may share memory through SetVarsPage "
                                              u"can start them with #SetVarAddress=$8000")
                                     : String();
  ReportErrorText(u"Variables do not fit in memory: " + name + u" of page " + IntToText(g_currentPage) +
                  u" would " + where + u", outside " + region + overlay);
  return true;
}

// The type word as written, in any letter case; one that names no type is
// named, with the four that do.
int TypeCodeReported(const String& type) {
  int code = TypeCodeOfName(ToUpper(type));
  if (code == -1)
    ReportErrorText(ErrorMessageText(3) + (type.empty() ? String() : u": " + type) +
                    u" (a variable is Byte, Int, Float or String)");
  return code;
}

struct ArrayShape {
  bool valid = true;
  long long count = 1, first = 0, second = 0;
};

// A size is written numbers and operators with a whole value from 1 up:
// 10, $10, (3) or 32*24. 0 for anything else. A size beyond any memory
// is kept finite for the messages that count entries.
long long DimensionSize(const String& written) {
  std::optional<double> value = WrittenNumbersValue(written);
  if (!value || *value < 1 || *value != std::trunc(*value)) return 0;
  return *value > 1e12 ? 1000000000000LL : static_cast<long long>(*value);
}

// dims is "n" or "a<protected comma>b".
ArrayShape ParseDims(const String& dims) {
  ArrayShape shape;
  std::vector<String> parts = SplitText(dims, String(1, kProtectedComma));
  if (parts.size() > 2) {
    shape.valid = false;
  } else if (parts.size() == 2) {
    shape.second = DimensionSize(parts[0]);
    shape.first = DimensionSize(parts[1]);
    shape.count = shape.first * shape.second;
    shape.valid = shape.first > 0 && shape.second > 0;
  } else {
    shape.count = shape.first = DimensionSize(dims);
    shape.valid = shape.first > 0;
  }
  return shape;
}

void DeclareOneDimElements(const String& name, int code, int size, int off, int first) {
  for (int i = 0; i < first; ++i) {
    int a = off + i * size;
    int e = AppendLabelledEntry(name + u"(" + IntToText(i) + u")", VariableLabel(name, u"_" + IntToText(i)),
                                code, a, true);
    SetVariableDims(e, 0, first, 0);
  }
}

// Row by row: element (j,k) is number j * first + k. Each element has an entry
// by its number and one by its two subscripts, sharing one label.
void DeclareTwoDimElements(const String& name, int code, int size, int off, int first,
                           int second) {
  for (int j = 0; j < second; ++j) {
    for (int k = 0; k < first; ++k) {
      int n = j * first + k;
      int a = off + n * size;
      String label = VariableLabel(name, u"_" + IntToText(j) + u"_" + IntToText(k));
      int e = AppendLabelledEntry(name + u"(" + IntToText(n) + u")", label, code, a, true);
      if (e >= 0) label = g_varAsmNames[static_cast<size_t>(e)];
      AppendLabelledEntry(name + u"(" + IntToText(j) + u"," + IntToText(k) + u")", label, code, a,
                          false);
    }
  }
}

// ---- Code that stores an initial value ---------------------------------------

String Line(const String& text) { return text + g_crlf; }

String WithHexResolved(const String& value) {
  if (value.empty() || value.front() != u'$') return value;
  return IntToText(HexTextToInt(value.substr(1)));
}

// The whole part of a written number ("$" and hexadecimal digits, or a sign
// and decimal digits) by its low 32 bits, however many digits it has, and
// whether it fits in 16 bits.
struct WholeNumber {
  uint32_t bits = 0;
  bool fits16 = true;
};

WholeNumber WholeNumberOf(const String& value) {
  const bool hex = StartsWith(value, u"$");
  size_t i = hex ? 1 : 0;
  bool negative = false;
  if (!hex && i < value.size() && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
  const uint32_t base = hex ? 16 : 10;
  uint64_t exact = 0;  // held until it is past 16 bits
  WholeNumber n;
  for (; i < value.size(); ++i) {
    int d = hex ? HexDigitValue(value[i]) : (value[i] >= u'0' && value[i] <= u'9' ? value[i] - u'0' : -1);
    if (d < 0) break;
    n.bits = n.bits * base + static_cast<uint32_t>(d);
    if (exact <= 65536) exact = exact * base + static_cast<uint64_t>(d);
  }
  n.fits16 = exact <= (negative ? 32768u : 65535u);
  if (negative) n.bits = 0u - n.bits;
  return n;
}

// What a BYTE or an INT stores of a written number: its low bits.
int StoredInteger(int code, const String& value) {
  return static_cast<int>(WholeNumberOf(value).bits & (code == kByteType ? 0xFFu : 0xFFFFu));
}

String ByteValueCode(const String& label, const String& value) {
  return Line(u"ld a," + IntToText(StoredInteger(kByteType, value))) + Line(u"ld (" + label + u"),a");
}

String IntValueCode(const String& label, const String& value) {
  return Line(u"ld hl," + IntToText(StoredInteger(kIntType, value))) + Line(u"ld (" + label + u"),hl");
}

String FloatValueCode(const String& label, const String& value) {
  std::array<int, 4> b = FloatLiteralToBytes(WithHexResolved(value));
  return Line(u"ld hl," + IntToText(b[1] * 256 + b[0])) + Line(u"ld (" + label + u"),hl") +
         Line(u"ld hl," + IntToText(b[3] * 256 + b[2])) + Line(u"ld (" + label + u"_b),hl");
}

// The text lies behind a jump in the code and is copied with its zero byte.
String StringValueCode(const String& label, const String& text) {
  String skip = NewUniqueLabel();
  String data = NewUniqueLabel();
  return Line(u"jp " + skip) + Line(data + u":") + Line(u"defb " + DefbTextItems(text, u", ", false) + u", 0") +
         Line(skip + u":") + Line(u"ld hl," + data) + Line(u"ld de," + label) +
         Line(u"ld bc," + IntToText(static_cast<long long>(text.size()) + 1)) + Line(u"ldir");
}

String StringValueText(const String& value) { return Unquote(value); }

String ValueCode(int code, const String& label, const String& value) {
  switch (code) {
    case 1: return ByteValueCode(label, value);
    case 2: return IntValueCode(label, value);
    case 4: return FloatValueCode(label, value);
    case 5: return StringValueCode(label, StringValueText(value));
    default: return String();
  }
}

// A longer text would be copied over the variables behind this one.
bool ReportIfTextTooLong(const String& text) {
  if (static_cast<int>(text.size()) <= g_maxStringLength) return false;
  ReportErrorText(u"Text longer than the string length " + IntToText(g_maxStringLength));
  return true;
}

// The values the declaration can store are one written number: a sign,
// digits and at most one decimal point or comma, or "$" and hexadecimal
// digits (leading zeros are part of the number). Any other text (a name, a
// sum) would be stored as 0 or as its first number.
bool ReportIfNotWrittenNumber(const String& name, const String& value) {
  if (value.empty() || IsOneWrittenNumber(value)) return false;  // "=" alone stores 0
  ReportErrorText(u"The initial value of " + name + u" must be one written number, such as 5, -2.5 or $FF, not " +
                  value);
  return true;
}

// A BYTE keeps the low byte of a value up to 16 bits, as a Poke does; a value
// wider than 16 bits, decimal or hexadecimal, keeps its low bits too, but
// the program hears of it.
void WarnIfWiderThan16Bits(const String& name, int code, const String& value) {
  if (WholeNumberOf(value).fits16) return;
  ReportWarning(u"The initial value of " + name + u" does not fit in 16 bits: " + value + u" is stored as " +
                IntToText(StoredInteger(code, value)));
}

// An address after At is one written number, "+" and a fraction as any
// written number may have them: anything else (a name, a sum, a minus,
// nothing) would put the variable at an address nobody wrote.
std::optional<String> WrittenAddress(const String& name, const String& written) {
  const String address = WithoutEnclosingParentheses(written);
  if (IsOneWrittenNumber(address) && !StartsWith(address, u"-")) return address;
  ReportErrorText(u"The address of " + name + u" after At must be one written number, such as $E000 or 57344" +
                  (Trim(written).empty() ? String() : u", not " + Trim(written)));
  return std::nullopt;
}

bool IsScalarName(const String& name) {
  return name.find_first_of(String(u"(),") + kProtectedComma) == String::npos;
}

String DeclareEach(const String& names, const String& type, const String& value) {
  bool noValue = value == String(1, kNoValueMarker);
  std::vector<String> pieces =
      Contains(names, u",") ? SplitText(names, u",") : std::vector<String>{names};
  String code;
  for (const String& piece : pieces) {
    String name = Trim(piece);
    code += noValue ? DeclareVariable(name, type) : DeclareVariableWithValue(name, type, value);
  }
  return code;
}

}  // namespace

int TypeCodeOfName(const String& type) {
  for (const TypeSpelling& t : kTypeSpellings)
    if (type == t.text) return t.code;
  return -1;
}

String TypeNameOfCode(int code) {
  // Each type's upper-case spelling comes first.
  for (const TypeSpelling& t : kTypeSpellings)
    if (t.code == code) return t.text;
  return u"of another type";
}

int TypeSizeOfCode(int code) {
  switch (code) {
    case 1: return 1;
    case 2: return 2;
    case 5: return g_maxStringLength + 1;
    default: return 4;
  }
}

int TypeSizeOfName(const String& type) { return TypeSizeOfCode(TypeCodeOfName(type)); }

String CompileDimStatement(const String& line) {
  if (LeftText(line, 7) != u"_*dim*_") return String();
  String rest = Trim(line.substr(7));
  if (!Contains(rest, kAsWord)) {
    ReportError(1);
    return String();
  }
  std::vector<String> parts = PiecesBetweenWords(rest, false);
  // Only the name list has commas of its own to protect: a value or an
  // address keeps what was written.
  String names = ProtectInnerCommas(Trim(parts[0]));
  String typeText = Trim(parts[1]);
  String value(1, kNoValueMarker);
  String type;
  if (Contains(typeText, u"=")) {
    // The value is all after the first "=": a text may hold one too.
    const size_t equals = typeText.find(u'=');
    type = Trim(typeText.substr(0, equals));
    // A value or an address is read by its text: (5) is 5, ($E000) is $E000.
    value = WithoutEnclosingParentheses(typeText.substr(equals + 1));
  } else {
    type = typeText;
    if (Contains(rest, kAtWord)) {
      std::vector<String> at = PiecesBetweenWords(rest, true);
      DeclareVariableAtAddress(names, Trim(at[1]), at.size() > 2 ? Trim(at[2]) : String());
      return String();
    }
  }
  return DeclareEach(names, type, value);
}

String DeclareVariable(const String& written, const String& type) {
  String name = written;
  ArrayShape shape;
  bool array = false;
  if (Contains(name, u"(") && Contains(name, u")")) {
    // The sizes are all between the first "(" and the ")" that closes it.
    const size_t open = name.find(u'('), close = ClosingParenthesis(name, open);
    const bool closedAtEnd = close != String::npos && Trim(name.substr(close + 1)).empty();
    shape = closedAtEnd ? ParseDims(name.substr(open + 1, close - open - 1)) : ArrayShape{false};
    name = Trim(name.substr(0, open));
    array = true;
  }
  if (name.empty()) {
    ReportError(1);
    return String();
  }
  if (array && !shape.valid) {
    ReportErrorText(u"Bad array size (" + written + u")");
    return String();
  }
  if (ReportIfUnusableName(name)) return String();
  int code = TypeCodeReported(type);
  long long size = TypeSizeOfCode(code);
  long long entries = 1 + (shape.second > 0 ? 2 : (array ? 1 : 0)) * shape.count;
  int off = g_nextVariableOffset;
  if (ReportIfNoRoom(name, entries) || ReportIfOutOfMemory(name, off, off + size * shape.count)) return String();

  int head = AppendLabelledEntry(name, VariableLabel(name), code, off, true);
  int dimCount = shape.second > 0 ? 2 : (shape.first > 0 ? 1 : 0);
  int first = static_cast<int>(shape.first), second = static_cast<int>(shape.second);
  SetVariableDims(head, dimCount, first, second);
  g_nextVariableOffset = off + static_cast<int>(size * shape.count);
  NoteVariableMemory(off, g_nextVariableOffset);
  NoteDeclaration(head, code, off, g_nextVariableOffset);
  if (dimCount == 1) DeclareOneDimElements(name, code, static_cast<int>(size), off, first);
  if (dimCount == 2) DeclareTwoDimElements(name, code, static_cast<int>(size), off, first, second);
  return String();
}

String DeclareVariableWithValue(const String& name, const String& type, const String& rawValue) {
  if (name.empty()) {
    ReportError(1);
    return String();
  }
  if (!IsScalarName(name)) {
    ReportErrorText(u"An array cannot have an initial value (" + name + u")");
    return String();
  }
  if (ReportIfUnusableName(name)) return String();
  int code = TypeCodeReported(type);
  if (code == kStringType && ReportIfTextTooLong(StringValueText(rawValue))) return String();
  if (code != kStringType && code != -1 && ReportIfNotWrittenNumber(name, rawValue)) return String();
  int off = g_nextVariableOffset;
  int size = TypeSizeOfCode(code);
  if (ReportIfNoRoom(name, 1) || ReportIfOutOfMemory(name, off, static_cast<long long>(off) + size)) return String();

  int entry = AppendLabelledEntry(name, VariableLabel(name), code, off, true);
  if (entry < 0) return String();
  const String label = g_varAsmNames[static_cast<size_t>(entry)];
  String value = code == kStringType ? rawValue : ReplaceAll(rawValue, u".", u",");
  g_nextVariableOffset = off + size;
  NoteVariableMemory(off, g_nextVariableOffset);
  NoteDeclaration(entry, code, off, g_nextVariableOffset);
  if (code == kByteType || code == kIntType) WarnIfWiderThan16Bits(name, code, rawValue);
  return ValueCode(code, label, value);
}

String DeclareVariableAtAddress(const String& name, const String& type, const String& address) {
  if (name.empty() || !IsScalarName(name)) {
    ReportErrorText(u"AT places one scalar variable (" + name + u")");
    return String();
  }
  if (ReportIfUnusableName(name)) return String();
  int code = TypeCodeReported(type);
  std::optional<String> written = WrittenAddress(name, address);
  if (!written) return String();
  long long a = 0;
  if (written->front() == u'$') {
    a = HexTextToInt(written->substr(1));
    if (a < 0) a += 65536;
  } else {
    a = ReadDecimalPrefix(*written);
  }
  if (a < 0 || a > 0xFFFF) {
    ReportError(5);
    return String();
  }
  // The address is a whole one; a fraction that counts is said to go.
  if (ParseFloatText(*written) != static_cast<float>(a) && written->front() != u'$')
    ReportWarning(u"The address of " + name + u" is a whole number: " + *written + u" is taken as " + IntToText(a));
  // The variable's last byte, too, lies below 65536: one there would wrap.
  if (a + TypeSizeOfCode(code) > 0x10000) {
    ReportErrorText(u"Variables do not fit in memory: " + name + u" At " + *written + u" would end beyond $FFFF");
    return String();
  }
  if (ReportIfNoRoom(name, 1)) return String();
  int entry = AppendLabelledEntry(name, VariableLabel(name), code, static_cast<int>(a) - kVariableAreaStart, true);
  NoteDeclaration(entry, code, 0, 0, true);
  return String();
}

}  // namespace core
