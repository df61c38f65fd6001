/*
 * Supplies the small String operations that the compiler, assembler and editor share: BASIC-style
 * slicing, splitting, trimming, replacing and case changes limited to ASCII, as well as decoding
 * of source files and the finding of matching parentheses. Each function works only on its
 * arguments, apart from g_parenthesisScanSteps, which ClosingParenthesis and the unwrapping
 * helpers increase by the number of characters they visit. The unwrapping helpers pair every
 * parenthesis in a single pass and then strip the layers that enclose the whole text.
 */
#include "core/text_helpers.h"

#include <algorithm>
#include <string>

namespace core {

// A count larger than the text gives all of it, and a negative count gives "".
String LeftText(const String& s, long n) {
  if (s.empty()) return String();
  if (static_cast<long>(s.size()) < n) return s;
  return s.substr(0, static_cast<size_t>(n < 0 ? 0 : n));
}

String RightText(const String& s, long n) {
  if (s.empty()) return String();
  if (static_cast<long>(s.size()) < n) return s;
  if (n <= 0) return String();
  return s.substr(s.size() - static_cast<size_t>(n));
}

// Only ch's first character is stripped: StripTrailingChar("A;;", ";") gives "A".
String StripTrailingChar(const String& s, const String& ch) {
  if (ch.empty()) return s;
  size_t i = s.size();
  while (i > 0 && s[i - 1] == ch[0]) --i;
  return LeftText(s, static_cast<long>(i));
}

String StripExtension(const String& path) {
  size_t dot = path.rfind(u'.');
  if (dot == String::npos) return path;
  // A separator after the last "." means that dot belongs to a folder: "dir.v1/file" stays
  // unchanged, while "a.b.c" gives "a.b".
  if (path.find_first_of(u"/\\", dot) != String::npos) return path;
  return path.substr(0, dot);
}

std::vector<String> SplitTopLevelCommas(const String& text) {
  std::vector<String> items;
  int depth = 0;
  String current;
  // The extra comma flushes the last item: "F(1,2),3" gives "F(1,2)" and "3", and "" gives one
  // empty item.
  String extended = text + u",";
  for (char16_t x : extended) {
    if (x == u'(') ++depth;
    if (x == u')') --depth;
    if (depth == 0 && x == u',') {
      // More items than the list holds are dropped rather than written past it.
      if (static_cast<int>(items.size()) < kSplitCapacity) items.push_back(current);
      current.clear();
    } else {
      current.push_back(x);
    }
  }
  return items;
}

String Trim(const String& s) {
  // Codes up to 32 cover blanks, tabs, CR, LF and the other control characters.
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= 32) ++b;
  while (e > b && s[e - 1] <= 32) --e;
  return s.substr(b, e - b);
}

std::vector<String> SplitLines(const String& text) {
  std::vector<String> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t p = text.find_first_of(u"\r\n", start);
    if (p == String::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, p - start));
    // A CR LF pair is one line end, but LF followed by CR is two: "B\n\rC" gives "B", "" and "C".
    start = p + (text.compare(p, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::vector<String> SplitText(const String& text, const String& sep) {
  std::vector<String> parts;
  // An empty separator would be found at the same place forever, so the whole text is returned as
  // one part.
  if (sep.empty()) return {text};
  size_t start = 0;
  for (;;) {
    size_t p = text.find(sep, start);
    if (p == String::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, p - start));
    start = p + sep.size();
  }
}

String ReplaceAll(const String& text, const String& from, const String& to) {
  if (from.empty()) return text;
  size_t first = text.find(from);
  if (first == String::npos) return text;
  String out;
  out.reserve(text.size());
  size_t start = 0;
  for (;;) {
    size_t p = text.find(from, start);
    if (p == String::npos) break;
    out.append(text, start, p - start);
    out += to;
    // The scan resumes after each match, so replaced text is never scanned again: replacing "aa"
    // with "b" in "aaa" gives "ba".
    start = p + from.size();
  }
  out.append(text, start, String::npos);
  return out;
}

String ToUpper(const String& s) {
  String out = s;
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

String ToLower(const String& s) {
  String out = s;
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

bool Contains(const String& text, const String& part) { return text.find(part) != String::npos; }

bool StartsWith(const String& text, const String& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const String& text, const String& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

String IntToText(long long v) { return FromAscii(std::to_string(v)); }

String FromAscii(const std::string& s) { return platform::WidenBytes(s); }

String StripEnclosingChar(const String& text, const String& ch) {
  String s = text;
  if (ch.size() != 1) return s;
  if (!s.empty() && s.front() == ch[0]) s.erase(0, 1);
  if (!s.empty() && s.back() == ch[0]) s.pop_back();
  return s;
}

String ListedText(const std::vector<String>& items, size_t named) {
  const size_t shown = std::min(items.size(), named);
  String text;
  // " and " goes only before the last item of the whole list, so with 12 items and 10 named the
  // output is "a, b, ..., j and 2 more", and with 3 items it is "a, b and c".
  for (size_t i = 0; i < shown; ++i) text += (i == 0 ? u"" : i + 1 == items.size() ? u" and " : u", ") + items[i];
  if (items.size() > shown) text += u" and " + IntToText(static_cast<long long>(items.size() - shown)) + u" more";
  return text;
}

bool SourceTextOfBytes(std::string_view bytes, String& text) {
  if (bytes.size() >= 2) {
    unsigned char a = static_cast<unsigned char>(bytes[0]), b = static_cast<unsigned char>(bytes[1]);
    // Either UTF-16 byte-order mark, or a NUL as one of the first two bytes, marks UTF-16; text is
    // cleared so that no partial result is used. Input shorter than two bytes skips this test.
    if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF) || a == 0 || b == 0) {
      text.clear();
      return false;
    }
  }
  // The UTF-8 byte-order mark is dropped before the bytes are widened one character per byte.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  text = platform::WidenBytes(bytes);
  return true;
}

String Utf16Message(const String& path) {
  return u"The file is UTF-16 text: save it as UTF-8 or as one byte per character (" +
         platform::VisibleText(path, false) + u")";
}

long long g_parenthesisScanSteps = 0;

size_t ClosingParenthesis(const String& text, size_t open) {
  int depth = 0;
  bool quoted = false;
  for (size_t i = open; i < text.size(); ++i) {
    ++g_parenthesisScanSteps;
    char16_t c = text[i];
    // The quote flag is toggled before the test, so parentheses inside a string literal are not
    // counted.
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'(') ++depth;
    // In "F(A(1),2)", open 1 gives 8, since the inner pair returns the depth to 1 first.
    if (c == u')' && --depth == 0) return i;
  }
  return String::npos;
}

namespace {

// One pass over the text pairs every "(" with its ")", so that any number of
// enclosing pairs (and signs) is taken off in time linear in the length.
String Unwrapped(const String& expression, bool signs) {
  // closing[i] will hold the index of the ")" that pairs with the "(" at i, and the stack named
  // open holds the "(" still waiting.
  const String e = core::Trim(expression);
  // Most operands start with no "(": nothing to pair.
  if (e.size() < 2 || (e.front() != u'(' && (!signs || e.front() != u'+'))) return e;
  g_parenthesisScanSteps += static_cast<long long>(e.size());
  std::vector<size_t> closing(e.size(), String::npos), open;
  bool quoted = false;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i] == u'"') quoted = !quoted;
    if (quoted) continue;
    if (e[i] == u'(') open.push_back(i);
    // A ")" without an open partner is ignored, so its index appears nowhere in closing.
    if (e[i] == u')' && !open.empty()) {
      closing[open.back()] = i;
      open.pop_back();
    }
  }
  size_t begin = 0, end = e.size();  // the text left is [begin, end)
  while (end - begin >= 2) {
    size_t b = begin + 1, t = end;
    // The outer "(" is removed only when its partner is the last character: in "(B)*(C)" the first
    // "(" pairs with index 2, so nothing is taken off. Indices stay valid because begin and end
    // move only inside e: "+(5)" drops the "+" and then the pair around 5.
    if (e[begin] == u'(' && closing[begin] == end - 1) --t;
    else if (!signs || e[begin] != u'+') break;
    while (b < t && e[b] <= 32) ++b;
    while (t > b && e[t - 1] <= 32) --t;
    // Stopping here leaves "()" in place rather than giving an empty text.
    if (b == t) break;  // "()" encloses nothing: a syntax error where it stands
    begin = b;
    end = t;
  }
  return e.substr(begin, end - begin);
}

}  // namespace

String WithoutEnclosingParentheses(const String& expression) { return Unwrapped(expression, false); }

String WithoutEnclosingSign(const String& expression) { return Unwrapped(expression, true); }

}  // namespace core
