/*
 * Recognises the compiler's own names and marks the words of a normalised program that match them.
 * MarkCompilerNamesOfProgram walks the text once. It tracks whether it is inside quotes, which
 * resets at each line end, and whether the current line is a DataS line. It appends kUserNameMark
 * after each word that IsWorkCellName or IsResultName accepts. IsLabelText accepts those marks,
 * and RemoveUserNameMarks and WithoutUserNameMarks strip them again.
 */
#include "core/compiler_names.h"

#include <algorithm>

#include "core/text_helpers.h"

namespace core {

namespace {

bool IsDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsWordLetter(char16_t c) {
  return IsDigitChar(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A prefix followed by one digit from 0 to last.
bool IsNumberedCell(const String& name, const char16_t* prefix, char16_t last) {
  // Six prefix letters and one digit, matched case-sensitively: "VARINT7" passes, while "VARINT8",
  // "VARINT10" and "varint7" fail.
  return name.size() == 7 && StartsWith(name, prefix) && name[6] >= u'0' && name[6] <= last;
}

bool IsCompilerName(const String& word) { return IsWorkCellName(word) || IsResultName(word); }

// A DataS line holds texts, quoted or not.
bool IsDataStringsLine(const String& text, size_t start) {
  // The token is compared case-sensitively after any leading blanks and tabs.
  static const String kToken = u"_*datas*_";
  while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
  return text.compare(start, kToken.size(), kToken) == 0;
}

}  // namespace

bool IsWorkCellName(const String& name) {
  return IsNumberedCell(name, u"VARSTR", u'5') || IsNumberedCell(name, u"VARBYT", u'7') ||
         IsNumberedCell(name, u"VARINT", u'7') || IsNumberedCell(name, u"VARFLO", u'7') ||
         IsNumberedCell(name, u"VARBIF", u'7');
}

bool HasFixedAddress(const String& name) {
  return name == u"TIME" || (IsWorkCellName(name) && !StartsWith(name, u"VARBIF"));
}

bool IsResultName(const String& name) {
  if (!StartsWith(name, u"RISULT")) return false;
  auto digits = name.begin() + 6;
  // "RISULT-1" is accepted; "RISULT" and "RISULT-" are not, since at least one digit must follow.
  if (digits != name.end() && *digits == u'-') ++digits;  // the one before the first
  return digits != name.end() && std::all_of(digits, name.end(), IsDigitChar);
}

String MarkCompilerNamesOfProgram(const String& normalised) {
  String out;
  out.reserve(normalised.size());
  bool quoted = false, texts = IsDataStringsLine(normalised, 0);
  size_t i = 0;
  while (i < normalised.size()) {
    char16_t c = normalised[i];
    if (c == u'\r' || c == u'\n') {
      quoted = false;
      out.push_back(c);
      // The caller has already advanced i, so start never exceeds the size and the comparison in
      // IsDataStringsLine stays in range.
      texts = IsDataStringsLine(normalised, ++i);
      continue;
    }
    // The quote itself is toggled before the test and is then copied as a non-letter.
    if (c == u'"') quoted = !quoted;
    if (quoted || texts || !IsWordLetter(c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < normalised.size() && IsWordLetter(normalised[end])) ++end;
    out.append(normalised, i, end - i);
    // Every name of the compiler has seven characters or more.
    if (end - i >= 7 && IsCompilerName(normalised.substr(i, end - i))) out.push_back(kUserNameMark);
    i = end;
  }
  return out;
}

bool IsLabelText(const String& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return IsWordLetter(c) || c == u'_' || c == kUserNameMark; });
}

void RemoveUserNameMarks(String& text) { std::erase(text, kUserNameMark); }

String WithoutUserNameMarks(const String& text) {
  String out = text;
  RemoveUserNameMarks(out);
  return out;
}

}  // namespace core
