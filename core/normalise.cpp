#include "core/normalise.h"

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
    if (!IsAlphanumericChar(c)) return false;
  String upper = ToUpper(text);
  for (const String& k : g_keywords)
    if (ToUpper(k) == upper) return false;
  return true;
}

String TokeniseLastWord(const String& text) {
  size_t n = 0;
  while (n < text.size() && IsWordChar(text[text.size() - 1 - n])) ++n;
  if (n == 0) return text;
  String word = ToUpper(text.substr(text.size() - n));
  for (const String& k : g_keywords) {
    if (k.size() != n) continue;
    String upper = ToUpper(k);
    if (upper != word) continue;
    String out = text.substr(0, text.size() - n);
    if (upper == u"ELSE") out += g_crlf;
    out += u"_*" + ToLower(k) + u"*_";
    if (upper == u"THEN") out += g_crlf;
    if (upper == u"ELSE") out += g_crlf;
    return out;
  }
  return text;
}

namespace {

const String kLabelEnd(1, kLabelEndChar);

// Writes the map entries of one emitted text; false once the map is full.
class LineMapWriter {
 public:
  LineMapWriter() : index_(0), full_(false) {}
  bool Record(const String& emitted, int sourceLine) {
    int lines = 0;
    for (size_t p = emitted.find(g_crlf); p != String::npos; p = emitted.find(g_crlf, p + 2)) ++lines;
    if (index_ + lines > kSourceLineMapCapacity) {
      if (!full_) {
        g_currentSourceLine = sourceLine;
        ReportErrorText(u"Page too long: more than " + IntToText(kSourceLineMapCapacity) +
                        u" statement lines");
      }
      full_ = true;
      return false;
    }
    for (int i = 0; i < lines; ++i) g_sourceLineMap[static_cast<size_t>(index_++)] = sourceLine;
    return true;
  }

 private:
  int index_;
  bool full_;
};

bool NextIsWordEnd(const String& line, size_t i) {
  return i + 1 >= line.size() || !IsWordChar(line[i + 1]);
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
        if (NextIsWordEnd(line, i)) buf = TokeniseLastWord(buf);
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
        buf = Trim(buf) + g_crlf;
      }
    } else {
      buf.push_back(c);
    }
    if (NextIsWordEnd(line, i)) buf = TokeniseLastWord(buf);
  }
  if (Contains(buf, u"_*then*_")) buf += g_crlf + u"_*endif*_";
  return Trim(buf) + g_crlf;
}

String RewriteJumpTargets(const String& text, const String& token) {
  if (Contains(text, token + u" ")) return ReplaceAll(text, token + u" ", token + u" LAB");
  if (Contains(text, token)) return ReplaceAll(text, token, token + u" LAB");
  return text;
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
      if (c == u' ') {
        g_sourceLineCounter = LineNumberOf(buf);
        buf = u"LAB" + buf + kLabelEnd + g_crlf;
        numberDone = afterNumber = true;
      } else if (c == u':') {
        buf = Trim(buf) + g_crlf;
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
      if (c == u':') buf = Trim(buf) + g_crlf;
      else buf.push_back(c);
    }
    if (NextIsWordEnd(line, i)) buf = TokeniseLastWord(buf);
  }
  if (Contains(buf, u"_*then*_")) buf += g_crlf + u"_*endif*_";
  buf = RewriteJumpTargets(buf, u"_*goto*_");
  buf = RewriteJumpTargets(buf, u"_*gosub*_");
  return Trim(buf) + g_crlf + extra;
}

}  // namespace

String NormaliseLabelSource(const String& text) {
  std::fill(g_sourceLineMap.begin(), g_sourceLineMap.end(), 0);
  g_sourceLineCounter = 1;
  LineMapWriter map;
  String out;
  for (const String& raw : SplitLines(text)) {
    String line = Trim(raw);
    String emitted = line.empty() ? g_crlf : NormaliseLabelLine(line);
    if (map.Record(emitted, g_sourceLineCounter)) out += emitted;
    ++g_sourceLineCounter;
  }
  return out;
}

String NormaliseNumberedSource(const String& text) {
  LineMapWriter map;
  String out;
  for (const String& raw : SplitLines(text)) {
    String line = Trim(raw);
    if (line.empty()) continue;
    String emitted = NormaliseNumberedLine(line);
    if (map.Record(emitted, g_sourceLineCounter)) out += emitted;
  }
  return out;
}

}  // namespace core
