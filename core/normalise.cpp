#include "core/normalise.h"

#include <algorithm>
#include <unordered_map>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace core {

bool IsWordChar(int c) {
  return c == '#' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAlphanumericChar(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAllDigits(const String& text) {
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool IsLabelName(const String& text) {
  for (char16_t c : text)
    if (!IsAlphanumericChar(c) && c != u'_') return false;
  String upper = ToUpper(text);
  for (const String& k : g_keywords)
    if (ToUpper(k) == upper) return false;
  return true;
}

namespace {

// Set for a page that numbers two lines alike but for leading zeros (20 and
// 020): it keeps the labels as written, as such a page always built.
bool s_linesKeepTheirSpelling = false;

}  // namespace

String LineNumberLabel(const String& written) {
  if (s_linesKeepTheirSpelling) return u"LAB" + written;
  size_t zeros = 0;
  while (zeros + 1 < written.size() && written[zeros] == u'0' && written[zeros + 1] >= u'0' && written[zeros + 1] <= u'9')
    ++zeros;
  return u"LAB" + written.substr(zeros);
}

namespace {

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool EndsWithIgnoringCase(const String& text, const String& word) {
  size_t start = text.size() - word.size();
  for (size_t i = 0; i < word.size(); ++i)
    if (UpperAscii(text[start + i]) != UpperAscii(word[i])) return false;
  return true;
}

// In place, so that a long line costs time in proportion to its length.
void TokeniseLastWordInPlace(String& text) {
  size_t n = 0;
  while (n < text.size() && IsWordChar(text[text.size() - 1 - n])) ++n;
  // "My_Print" is a name, not a keyword after "My_".
  if (n == 0 || (n < text.size() && text[text.size() - 1 - n] == u'_' && n < text.size() - 1 &&
                 text[text.size() - 2 - n] != u'*'))
    return;
  for (const String& k : g_keywords) {
    if (k.size() != n || !EndsWithIgnoringCase(text, k)) continue;
    String upper = ToUpper(k);
    text.resize(text.size() - n);
    if (upper == u"ELSE") text += g_crlf;
    text += u"_*" + ToLower(k) + u"*_";
    if (upper == u"THEN") text += g_crlf;
    if (upper == u"ELSE") text += g_crlf;
    return;
  }
}

// Trim(text) + CR LF, in place: only the end of a long buffer is touched
// (its start was trimmed when the buffer began).
void TrimAndEndLine(String& text) {
  while (!text.empty() && text.back() <= u' ') text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && text[lead] <= u' ') ++lead;
  if (lead > 0) text.erase(0, lead);
  text += g_crlf;
}

}  // namespace

String TokeniseLastWord(const String& text) {
  String out = text;
  TokeniseLastWordInPlace(out);
  return out;
}

namespace {

const String kLabelEnd(1, kLabelEndChar);

bool HoldsSomething(const String& emitted) {
  return std::any_of(emitted.begin(), emitted.end(), [](char16_t c) { return c > u' '; });
}

// Writes the map entries of the text emitted for one line of the page; false
// once the page has more statement lines than it may hold. A line may emit
// several (a label, statements after colons, the end of an If): the map takes
// them all.
class LineMapWriter {
 public:
  LineMapWriter() : index_(0), statementLines_(0), full_(false) { g_sourceIncludeMap.clear(); }
  bool Record(const String& emitted, int sourceLine, IncludedSourcePlace place = {}) {
    if (full_) return false;
    if (HoldsSomething(emitted) && ++statementLines_ > kMaxPageStatementLines) {
      SetSourcePlace(sourceLine, place.file, place.line);
      ReportErrorText(u"Page too long: the limit is " + IntToText(kMaxPageStatementLines) + u" statement lines");
      full_ = true;
      return false;
    }
    int lines = 0;
    for (size_t p = emitted.find(g_crlf); p != String::npos; p = emitted.find(g_crlf, p + 2)) ++lines;
    if (place.file >= 0) g_sourceIncludeMap.resize(static_cast<size_t>(index_ + lines));
    for (int i = 0; i < lines; ++i) {
      if (place.file >= 0) g_sourceIncludeMap[static_cast<size_t>(index_)] = place;
      g_sourceLineMap[static_cast<size_t>(index_++)] = sourceLine;
    }
    return true;
  }

 private:
  int index_;
  int statementLines_;
  bool full_;
};

bool NextIsWordEnd(const String& line, size_t i) {
  return i + 1 >= line.size() || (!IsWordChar(line[i + 1]) && line[i + 1] != u'_');
}

// One line of a label program, already trimmed and not empty.
String NormaliseLabelLine(const String& line) {
  String buf;
  bool inQuote = false, labelMade = false, afterLabel = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char16_t c = line[i];
    if (c == u'\r' || c == u'\n') continue;
    if (c == u'"') inQuote = !inQuote;
    if (inQuote) {  // the opening quote and everything up to the closing one
      buf.push_back(c);
      continue;
    }
    if (afterLabel) {
      if (c == u' ') {
        buf.push_back(c);
        if (NextIsWordEnd(line, i)) TokeniseLastWordInPlace(buf);
        continue;
      }
      if (c != u'\'') afterLabel = false;
    }
    if (c == u'\'') {
      if (labelMade && afterLabel) buf = Trim(buf);
      break;
    }
    if (c == u':') {
      if (!labelMade && IsLabelName(buf)) {
        buf = u"LAB_" + buf + kLabelEnd;
        if (i + 1 < line.size()) buf += g_crlf;
        labelMade = afterLabel = true;
      } else {
        TrimAndEndLine(buf);
      }
    } else {
      buf.push_back(c);
    }
    if (NextIsWordEnd(line, i)) TokeniseLastWordInPlace(buf);
  }
  if (Contains(buf, u"_*then*_")) buf += g_crlf + u"_*endif*_";
  return Trim(buf) + g_crlf;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// "_*goto*_ 20" becomes "_*goto*_ LAB20", whatever blanks or tabs stand
// before the number and whatever zeros lead it (020). When one jump has
// blanks, jumps without are left alone.
String RewriteJumpTargets(const String& text, const String& token) {
  bool spaced = false;
  for (size_t at = text.find(token); at != String::npos && !spaced; at = text.find(token, at + 1))
    spaced = at + token.size() < text.size() && IsBlank(text[at + token.size()]);
  String out;
  size_t copied = 0;
  for (size_t at = text.find(token); at != String::npos; at = text.find(token, at + token.size())) {
    size_t target = at + token.size();
    while (target < text.size() && IsBlank(text[target])) ++target;
    if (spaced && target == at + token.size()) continue;
    size_t digits = target;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
    out += text.substr(copied, at - copied) + token + u" " + LineNumberLabel(text.substr(target, digits - target));
    copied = digits;
  }
  return out + text.substr(copied);
}

int LineNumberOf(const String& buf) {
  if (buf.empty() || buf[0] < u'0' || buf[0] > u'9') return 0;
  return ReadDecimalPrefix(buf);
}

// One line of a numbered program, already trimmed and not empty.
String NormaliseNumberedLine(const String& line) {
  String buf, extra;
  bool inQuote = false, numberDone = false, afterNumber = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char16_t c = line[i];
    if (c == u'\r' || c == u'\n') continue;
    if (c == u'"') inQuote = !inQuote;
    if (inQuote) {  // the opening quote and everything up to the closing one
      buf.push_back(c);
      continue;
    }
    if (!numberDone) {
      if (c == u'\'') break;
      if (IsBlank(c)) {
        g_sourceLineCounter = LineNumberOf(buf);
        buf = LineNumberLabel(buf) + kLabelEnd + g_crlf;
        numberDone = afterNumber = true;
      } else if (c == u':') {
        TrimAndEndLine(buf);
      } else {
        buf.push_back(c);
      }
    } else if (c == u' ') {
      buf.push_back(c);
    } else if (c == u'\'') {
      if (afterNumber) extra = g_crlf;
      break;
    } else {
      afterNumber = false;
      if (c == u':') TrimAndEndLine(buf);
      else buf.push_back(c);
    }
    if (NextIsWordEnd(line, i)) TokeniseLastWordInPlace(buf);
  }
  if (Contains(buf, u"_*then*_")) buf += g_crlf + u"_*endif*_";
  buf = RewriteJumpTargets(buf, u"_*goto*_");
  buf = RewriteJumpTargets(buf, u"_*gosub*_");
  return Trim(buf) + g_crlf + extra;
}

}  // namespace

namespace {

IncludedSourcePlace PlaceOf(const std::vector<TextLineOrigin>& origins, size_t i) {
  if (i >= origins.size() || origins[i].file < 0) return IncludedSourcePlace();
  return IncludedSourcePlace{origins[i].file, origins[i].fileLine};
}

}  // namespace

String NormaliseLabelSource(const String& text, const std::vector<TextLineOrigin>& origins) {
  std::fill(g_sourceLineMap.begin(), g_sourceLineMap.end(), 0);
  g_sourceLineCounter = 1;
  LineMapWriter map;
  String out;
  size_t index = 0;
  for (const String& raw : SplitLines(text)) {
    String line = Trim(raw);
    String emitted = line.empty() ? g_crlf : NormaliseLabelLine(line);
    IncludedSourcePlace place = PlaceOf(origins, index);
    int sourceLine = g_sourceLineCounter;
    if (index < origins.size()) sourceLine = place.file >= 0 ? origins[index].includedOn : origins[index].pageLine;
    if (map.Record(emitted, sourceLine, place)) out += emitted;
    ++g_sourceLineCounter;
    ++index;
  }
  return out;
}

namespace {

bool HasBlankOutsideQuotes(const String& line) {
  bool inQuote = false;
  for (char16_t c : line) {
    if (c == u'"') inQuote = !inQuote;
    else if (c == u' ' && !inQuote) return true;
    else if (c == u'\'' && !inQuote) return false;  // a comment follows
  }
  return false;
}

bool CheckLineNumber(const String& line, int lastNumber, int textLine) {
  if (line[0] == u'#' || line[0] == u'\'') return true;
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
  if (digits == 0) {
    // Before the first number the place is the line of the text.
    SetSourcePlace(lastNumber > 0 ? lastNumber : textLine);
    String where = lastNumber > 0 ? u"the line after line " + IntToText(lastNumber) : String(u"the first line");
    // With no blank its words cannot be taken for a line number: the line
    // is built as part of the numbered line before it.
    if (!HasBlankOutsideQuotes(line)) {
      ReportWarning(where + u" has no number (" + line + u"): it is built " +
                    (lastNumber > 0 ? u"as part of line " + IntToText(lastNumber)
                                    : String(u"ahead of the first numbered line")));
      return true;
    }
    ReportErrorText(ErrorMessageText(1) + u": " + where + u" has no number (" + line + u")");
    return false;
  }
  if (Trim(line.substr(digits)).empty()) {
    SetSourcePlace(ReadDecimalPrefix(line));
    ReportErrorText(ErrorMessageText(1) + u": line " + line.substr(0, digits) + u" has nothing after its number");
    return false;
  }
  return true;
}

}  // namespace

// Two line numbers of the same value written differently, with a warning.
bool SameNumberWrittenTwice(const String& source) {
  std::unordered_map<int, String> spellings;
  for (const String& raw : SplitLines(source)) {
    const String line = Trim(raw);
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
    if (digits == 0) continue;
    const String written = line.substr(0, digits);
    const int number = ReadDecimalPrefix(written);
    const auto [seen, added] = spellings.emplace(number, written);
    if (added || seen->second == written) continue;
    SetSourcePlace(number);
    ReportWarning(u"lines " + seen->second + u" and " + written +
                  u" have the same number: each keeps its number as written, and a jump names the line as it is "
                  u"written");
    return true;
  }
  return false;
}

bool CheckNumberedLines(const String& source) {
  s_linesKeepTheirSpelling = SameNumberWrittenTwice(source);
  int lastNumber = 0, textLine = 0;
  for (const String& raw : SplitLines(source)) {
    ++textLine;
    String line = Trim(raw);
    if (line.empty()) continue;
    if (!CheckLineNumber(line, lastNumber, textLine)) return false;
    if (line[0] >= u'0' && line[0] <= u'9') lastNumber = ReadDecimalPrefix(line);
  }
  return true;
}

String NormaliseNumberedSource(const String& text, const std::vector<TextLineOrigin>& origins) {
  LineMapWriter map;
  String out;
  size_t index = 0;
  for (const String& raw : SplitLines(text)) {
    String line = Trim(raw);
    IncludedSourcePlace place = PlaceOf(origins, index++);
    if (line.empty()) continue;
    // A directive needs no line number: it stands for the lines after it.
    String emitted = line[0] == u'#' ? NormaliseLabelLine(line) : NormaliseNumberedLine(line);
    int sourceLine = place.file >= 0 ? origins[index - 1].includedOn : g_sourceLineCounter;
    // Before any line number (a number without a blank after it) messages
    // name the line of the text rather than line 0.
    if (sourceLine <= 0) sourceLine = index - 1 < origins.size() ? origins[index - 1].pageLine : static_cast<int>(index);
    if (map.Record(emitted, sourceLine, place)) out += emitted;
  }
  return out;
}

}  // namespace core
