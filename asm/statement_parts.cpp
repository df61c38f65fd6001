#include "asm/statement_parts.h"

#include "asm/asm_state.h"
#include "asm/source_loader.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

// Statement text with ":" and quoted blanks coded, and the comment apart.
void ScanComment(const String& line, String& text, String& comment) {
  text.clear();
  comment.clear();
  char16_t open = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char16_t c = line[i];
    open = QuoteAfter(line, i, open);
    bool quoted = open != 0;
    if (!quoted && c == u';') {
      comment = line.substr(i);
      return;
    }
    if (!quoted && c == u':') c = kColonCode;
    else if (quoted && c == u' ') c = kQuotedBlankCode;
    text.push_back(c);
  }
}

// Control characters go from the ends of a word, but not a quoted blank:
// in 'A, B' the blank after the comma starts a word.
String TrimWord(const String& w) {
  size_t b = 0, e = w.size();
  while (b < e && w[b] <= 32 && w[b] != kQuotedBlankCode) ++b;
  while (e > b && w[e - 1] <= 32 && w[e - 1] != kQuotedBlankCode) --e;
  return w.substr(b, e - b);
}

// Blanks separate words and every "," is a word of its own; pieces are
// trimmed and empty ones dropped.
// False when the statement holds more words than kMaxWordsPerStatement; the
// words then stop there.
bool SplitWords(const String& statement, std::vector<String>& words) {
  words.clear();
  String word;
  bool fits = true;
  auto add = [&](String w) {
    if (static_cast<int>(words.size()) < kMaxWordsPerStatement) words.push_back(std::move(w));
    else fits = false;
  };
  auto flush = [&] {
    if (!word.empty()) {
      String t = TrimWord(word);
      if (!t.empty()) add(std::move(t));
    }
    word.clear();
  };
  for (char16_t c : statement) {
    if (c == u' ') {
      flush();
    } else if (c == u',') {
      flush();
      add(String(1, u','));
    } else {
      word.push_back(c);
    }
  }
  flush();
  return fits;
}

// A character of a name or number.
bool RunsOn(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 128 ||
         c == u'_' || c == u'.' || c == u'$' || c == u'%' || c == u'#' || c == u'@' || c == u'?';
}

bool IsQuote(char16_t c) { return c == u'\'' || c == u'"'; }

// The words of an operand join as written, but a blank between two names or
// numbers stays: 7 MOD 3 and 1 0 are not read as 7MOD3 and 10. So does one
// after a quoted text, so that messages show ' ' AND 1 as it was written.
void AppendWord(String& operand, const String& word) {
  if (!operand.empty() && !word.empty() && (RunsOn(operand.back()) || IsQuote(operand.back())) &&
      RunsOn(word.front()))
    operand.push_back(u' ');
  operand += word;
}

// The last "," word that stands outside quotes, 0 for none: cp ',' has one
// operand.
size_t LastCommaOutsideQuotes(const std::vector<String>& words) {
  size_t comma = 0;
  char16_t open = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == u",") {
      if (!open) comma = i;
      continue;
    }
    for (size_t k = 0; k < words[i].size(); ++k) open = QuoteAfter(words[i], k, open);
  }
  return comma;
}

void SplitOperands(StatementParts& p) {
  p.mnemonic.clear();
  p.op1.clear();
  p.op2.clear();
  if (p.words.empty()) return;
  p.mnemonic = p.words[0];
  size_t comma = LastCommaOutsideQuotes(p.words);
  size_t end1 = comma ? comma : p.words.size();
  for (size_t i = 1; i < end1; ++i) AppendWord(p.op1, p.words[i]);
  if (comma)
    for (size_t i = comma + 1; i < p.words.size(); ++i) AppendWord(p.op2, p.words[i]);
}

}  // namespace

String ReplaceMarkerWords(const String& line) {
  if (line.find(u'*') == String::npos) return line;
  String out = core::ReplaceAll(line, u"*wyzplayerids*", core::IntToText(g_wyzPlayerMainAddress));
  out = core::ReplaceAll(out, u"*wyzplayeridl*", core::IntToText(g_wyzPlayerLoopAddress));
  String songs = core::StripTrailingChar(core::g_songList, u",");
  // No songs leaves no item either: "DW 1,*DWSONGS*" is DW 1.
  if (songs.empty()) out = core::ReplaceAll(out, u",*DWSONGS*", u"");
  out = core::ReplaceAll(out, u"*DWSONGS*", songs);
  return core::ReplaceAll(out, u"*myplayeridl*", core::IntToText(g_myPlayerLoopAddress));
}

void SplitStatement(const String& line, StatementParts& parts) {
  String text;
  ScanComment(line, text, parts.comment);
  size_t colon = text.find(kColonCode);
  parts.hasLabel = colon != String::npos;
  String statement;
  if (parts.hasLabel) {
    parts.label = core::Trim(text.substr(0, colon));
    size_t second = text.find(kColonCode, colon + 1);
    statement = core::Trim(text.substr(colon + 1, second == String::npos ? String::npos : second - colon - 1));
  } else {
    parts.label.clear();
    statement = core::Trim(text);
  }
  parts.tooLong = !SplitWords(statement, parts.words);
  SplitOperands(parts);
}

String JoinOperandWords(const StatementParts& parts) {
  String out;
  for (size_t i = 1; i < parts.words.size(); ++i) AppendWord(out, parts.words[i]);
  return out;
}

}  // namespace assembler
