/*
 * Quote-aware rewriting of IF condition text. Text is split on double quotes, so pieces at even
 * positions lie outside literals, and only those pieces are searched, replaced or padded.
 * MarkLogicalOperators works in three passes: logic words in odd letter case become upper case, a
 * blank goes between each logic word and an adjoining bracket, and each blank-bounded word becomes
 * its marker. CompileWholeTextIntoCell changes the shared core::g_maxStringLength for one
 * expr::CompileAssignment call only.
 */
#include "statements/conditions.h"

#include <vector>

#include "core/globals.h"
#include "core/language_tables.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "expr/entry_points.h"

namespace statements {

namespace {

const String kQuote = u"\"";

// Applies fn to every piece outside literals; literals stay as they are.
template <typename Fn>
String MapOutsidePieces(const String& text, Fn fn) {
  std::vector<String> pieces = core::SplitText(text, kQuote);
  String result;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) result += kQuote;
    // For `A$="x"+B$` the pieces are `A$=`, `x` and `+B$`; fn sees only the first and third, and
    // the quotes are put back between pieces.
    result += i % 2 == 0 ? fn(pieces[i]) : pieces[i];
  }
  return result;
}

}  // namespace

bool StartsOrEndsWithQuote(const String& text) {
  return core::LeftText(text, 1) == kQuote || core::RightText(text, 1) == kQuote;
}

int LookupArrayElementType(const String& text) {
  size_t open = text.find(u'(');
  if (open == String::npos) return 0;
  return core::LookupVariableType(text.substr(0, open));
}

bool ContainsOutsideQuotes(const String& text, const String& pattern) {
  if (pattern.empty()) return false;
  // inside flips at each quote and characters inside a literal are skipped; matched counts how
  // many leading pattern characters have matched in a row.
  bool inside = false;
  size_t matched = 0;
  for (char16_t c : text) {
    if (c == u'"') inside = !inside;
    if (inside) continue;
    if (c != pattern[matched]) {
      matched = 0;
      continue;
    }
    if (++matched == pattern.size()) return true;
  }
  return false;
}

String ReplaceOutsideQuotes(const String& text, const String& find, const String& replacement) {
  // An empty find leaves the text as it is.
  if (find.empty()) return text;
  return MapOutsidePieces(text, [&](const String& piece) { return core::ReplaceAll(piece, find, replacement); });
}

String PadOutsideQuotes(const String& text) {
  // Text without a quote comes back unchanged, even untrimmed; `a="x"` becomes ` a= "x"  `, where
  // the empty last piece gives two blanks.
  if (!core::Contains(text, kQuote)) return text;
  return MapOutsidePieces(text, [](const String& piece) { return u" " + core::Trim(piece) + u" "; });
}

namespace {

// The spellings of And, Or and Xor that a condition's words are marked in.
const char16_t* const kJoinSpellings[] = {u"OR", u"Or", u"or", u"AND", u"And", u"and", u"XOR", u"Xor", u"xor"};

bool IsJoinWordChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'$' || c == u'.';
}

// And, Or and Xor in any letter case ("aNd", "oR") as the three spellings
// the marking below knows; a variable of that name stays a name.
String JoinWordsInKnownCase(const String& condition) {
  String text = condition;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'"') quoted = !quoted;
    if (quoted || !IsJoinWordChar(text[i])) continue;
    size_t end = i;
    while (end < text.size() && IsJoinWordChar(text[end])) ++end;
    const String word = text.substr(i, end - i), upper = core::ToUpper(word);
    bool join = upper == u"AND" || upper == u"OR" || upper == u"XOR";
    // A word already written in one of the listed spellings is left to the later passes, while
    // "aNd" becomes "AND".
    for (const char16_t* k : kJoinSpellings) join = join && word != k;
    if (join && !core::IsVariableDeclared(word)) text.replace(i, word.size(), upper);
    // Jumping to the word's end keeps a longer name such as BAND whole, so its tail is never read
    // as a join word.
    i = end - 1;
  }
  return text;
}

}  // namespace

String MarkLogicalOperators(const String& condition) {
  String text = JoinWordsInKnownCase(condition);
  // A blank goes between a join word and an adjoining bracket, so "(A=1)OR(B=2)" becomes "(A=1) OR
  // (B=2)" and the blank-bounded patterns below can match it.
  for (const char16_t* word : kJoinSpellings) {
    String w = word;
    text = ReplaceOutsideQuotes(text, u")" + w, u") " + w);
    text = ReplaceOutsideQuotes(text, w + u"(", w + u" (");
    text = ReplaceOutsideQuotes(text, u"}" + w, u"} " + w);
    text = ReplaceOutsideQuotes(text, w + u"{", w + u" {");
  }
  struct Rule {
    const char16_t* word;
    const String* marker;
  };
  const Rule rules[] = {{u"OR", &core::g_markOr},   {u"AND", &core::g_markAnd}, {u"XOR", &core::g_markXor},
                        {u"Or", &core::g_markOr},   {u"And", &core::g_markAnd}, {u"Xor", &core::g_markXor},
                        {u"or", &core::g_markOr},   {u"and", &core::g_markAnd}, {u"xor", &core::g_markXor}};
  // The blanks on both sides stop " OR " from matching inside " XOR ", and the marker takes the
  // place of those blanks too.
  for (const Rule& rule : rules) text = ReplaceOutsideQuotes(text, u" " + String(rule.word) + u" ", *rule.marker);
  return text;
}

String CompileWholeTextIntoCell(const String& cell, const String& text) {
  const int declared = core::g_maxStringLength;
  if (!ContainsOutsideQuotes(text, u"(") || ContainsOutsideQuotes(text, u"+"))
    core::g_maxStringLength = 255;
  String code = expr::CompileAssignment(cell + u"=" + text);
  // The declared length is put back so that later statements compile with it.
  core::g_maxStringLength = declared;
  return code;
}

}  // namespace statements
