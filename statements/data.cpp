#include "statements/data.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/directives.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/language_tables.h"
#include "core/literal_bytes.h"
#include "core/text_helpers.h"
#include "statements/statement_text.h"

namespace statements {

const String kFirstDataTableLabel = u"datatable_first";

namespace {

const String kDataBytesToken = u"_*datab*_";
const String kDataIntsToken = u"_*datai*_";
const String kDataFloatsToken = u"_*dataf*_";
const String kDataStringsToken = u"_*datas*_";

using Bytes = std::array<int, 4>;

// Values (or strings) per "defb" line, far below what one assembler line holds.
constexpr int kItemsPerDefbLine = 32;
// Strings of many special characters close their line sooner: every item
// takes at least two characters with its comma.
constexpr size_t kCharsPerDefbLine = 2000;

Bytes BytesOfInt(int64_t v) {
  auto u = static_cast<uint32_t>(v);
  return {static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF),
          static_cast<int>(u >> 24)};
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// One written number: an optional sign, then "$" and up to eight hexadecimal
// digits, or decimal digits with an optional fraction.
struct Number {
  bool negative = false;
  bool hex = false;
  String digits;  // without sign and "$"
};

std::optional<Number> ReadNumber(const String& value) {
  String text = core::Trim(value);
  Number n;
  if (text.empty()) {
    n.digits = u"0";
    return n;
  }
  size_t i = 0;
  if (text[0] == u'+' || text[0] == u'-') {
    n.negative = text[0] == u'-';
    i = 1;
  }
  if (i < text.size() && text[i] == u'$') {
    n.hex = true;
    n.digits = text.substr(i + 1);
    if (n.digits.empty() || n.digits.size() > 8) return std::nullopt;
    for (char16_t c : n.digits)
      if (!IsHexDigit(c)) return std::nullopt;
    return n;
  }
  n.digits = text.substr(i);
  int digitCount = 0, points = 0;
  for (char16_t c : n.digits) {
    if (IsDigit(c)) ++digitCount;
    else if (c == u'.') ++points;
    else return std::nullopt;
  }
  if (digitCount == 0 || points > 1) return std::nullopt;
  return n;
}

// Not a number is an error naming the value; the line follows in the report.
void ReportNotANumber(const String& value) {
  core::ReportErrorText(u"Not a number in DATA: \"" + core::Trim(value) + u"\"");
}

// A written integer that its place in the table cannot hold is an error,
// not its low bytes: signed or unsigned, as the program reads it.
template <int64_t kLeast, int64_t kMost>
std::optional<Bytes> IntegerBytes(const String& value) {
  std::optional<Number> n = ReadNumber(value);
  if (!n) {
    ReportNotANumber(value);
    return std::nullopt;
  }
  int64_t v = n->hex ? static_cast<uint32_t>(core::HexTextToInt(n->digits)) : core::ReadDecimalPrefix(n->digits);
  if (n->negative) v = -v;
  if (v < kLeast || v > kMost) {
    core::ReportErrorText(u"Value out of range: " + core::Trim(value));
    return std::nullopt;
  }
  return BytesOfInt(v);
}
constexpr auto ByteBytes = IntegerBytes<-128, 255>;
constexpr auto WordBytes = IntegerBytes<-32768, 65535>;

std::optional<Bytes> FloatBytes(const String& value) {
  std::optional<Number> n = ReadNumber(value);
  if (!n) {
    ReportNotANumber(value);
    return std::nullopt;
  }
  String digits = n->hex ? core::IntToText(static_cast<uint32_t>(core::HexTextToInt(n->digits))) : n->digits;
  return core::FloatLiteralToBytes(n->negative ? u"-" + digits : digits);
}

// Without a comma the argument is one value; empty values are kept.
std::vector<String> Values(const String& argument) {
  if (!core::Contains(argument, u",")) return {argument};
  return core::SplitText(argument, u",");
}

String ByteList(const Bytes& b, int count) {
  String out;
  for (int i = 0; i < count; ++i) out += (i > 0 ? u"," : u"") + core::IntToText(b[static_cast<size_t>(i)]);
  return out;
}

// DATAI and DATAF: one "defb" line per value.
template <typename Convert>
String DataLinePerValue(const String& line, const String& token, int width, Convert convert) {
  if (!BeginsWithToken(line, token)) return String();
  String out;
  for (const String& value : Values(ArgumentText(line, token))) {
    std::optional<Bytes> b = convert(value);
    if (!b) return String();
    out += u"defb " + ByteList(*b, width) + core::g_crlf;
  }
  return out;
}

// The bytes of a text as "defb" items: printable runs in single quotes, every
// other character (quotes, backslash, control and non-ASCII codes) as its
// number, so the assembler stores exactly the text. The empty text stays "''".
String TextItems(const String& text) { return core::DefbTextItems(text, u",", true); }

// ("AB") would be stored with its parentheses and quotes: a DATA text is
// written as it stands, as a DATA number is.
bool ReportIfQuotedInParentheses(const std::vector<String>& pieces) {
  for (const String& piece : pieces) {
    const String t = core::Trim(piece);
    const size_t first = t.find_first_not_of(u"( "), last = t.find_last_not_of(u") ");
    const bool opened = core::StartsWith(t, u"(") && first != String::npos && t[first] == u'"';
    const bool closed = core::EndsWith(t, u")") && last != String::npos && t[last] == u'"';
    if (!opened && !closed) continue;
    core::ReportErrorText(u"Not a text in DATA: " + t + u" (a text is written in quotes, without parentheses)");
    return true;
  }
  return false;
}

bool HasUnclosedQuote(const String& text) {
  size_t quotes = 0;
  for (char16_t c : text)
    if (c == u'"') ++quotes;
  return quotes % 2 != 0;
}

}  // namespace

String CompileDataBytesStatement(const String& line) {
  if (!BeginsWithToken(line, kDataBytesToken)) return String();
  std::string bytes;
  for (const String& value : Values(ArgumentText(line, kDataBytesToken))) {
    std::optional<Bytes> b = ByteBytes(value);
    if (!b) return String();
    bytes.push_back(static_cast<char>((*b)[0]));
  }
  // A long table goes over several lines: one assembler line holds only so many.
  return core::DefbLinesOfBytes(bytes);
}

String CompileDataIntsStatement(const String& line) {
  return DataLinePerValue(line, kDataIntsToken, 2, WordBytes);
}

String CompileDataFloatsStatement(const String& line) {
  return DataLinePerValue(line, kDataFloatsToken, 4, FloatBytes);
}

String CompileDataStringsStatement(const String& line) {
  if (!BeginsWithToken(line, kDataStringsToken)) return String();
  String argument = ArgumentText(line, kDataStringsToken);
  // The last string would be lost silently.
  if (HasUnclosedQuote(argument)) {
    core::ReportError(1);
    return String();
  }
  std::vector<String> pieces = SplitQuotedList(argument);
  if (ReportIfQuotedInParentheses(pieces)) return String();
  if (pieces.size() < 2) return u"defb " + TextItems(core::Unquote(argument)) + u",0" + core::g_crlf;
  String out, list;
  // A blank after a separating comma belongs to no string.
  for (size_t i = 0; i < pieces.size(); ++i) {
    list += TextItems(core::Unquote(core::Trim(pieces[i]))) + u",0 ,";
    bool full = list.size() >= kCharsPerDefbLine || (i + 1) % static_cast<size_t>(kItemsPerDefbLine) == 0;
    if (full || i + 1 == pieces.size()) {
      out += u"defb " + core::StripTrailingChar(list, u",") + core::g_crlf;
      list.clear();
    }
  }
  return out;
}

std::vector<String> SplitQuotedList(const String& text) {
  std::vector<String> pieces;
  String current;
  bool quoted = false;
  for (char16_t c : text + u",") {
    if (c == u'"') quoted = !quoted;
    if (c == u',' && !quoted) {
      pieces.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  return pieces;
}

bool IsDataStatement(const String& line) {
  for (const String& token : {kDataBytesToken, kDataIntsToken, kDataFloatsToken, kDataStringsToken})
    if (BeginsWithToken(line, token)) return true;
  return false;
}

std::vector<DataRun> FindDataRuns(const std::vector<String>& lines) {
  auto isLabelOrEmpty = [&](size_t i) {
    String line = core::Trim(lines[i]);
    return line.empty() || line.find(core::kLabelEndChar) != String::npos;
  };
  std::vector<DataRun> runs;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsDataStatement(core::Trim(lines[i]))) continue;
    DataRun run;
    run.firstData = run.last = i;
    // The program line's labels belong to the table: RESTORE names them.
    run.first = i;
    while (run.first > 0 && isLabelOrEmpty(run.first - 1)) --run.first;
    while (run.first < i && core::Trim(lines[run.first]).empty()) ++run.first;
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (IsDataStatement(core::Trim(lines[j]))) run.last = j;
      else if (!isLabelOrEmpty(j)) break;
    }
    runs.push_back(run);
    i = run.last;
  }
  return runs;
}

}  // namespace statements
