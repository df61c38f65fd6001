// Syntax colouring, one line at a time, and the letter case of known words.
#include "editor/colouring_words.h"
#include "editor/text_box.h"

namespace editor {

namespace {

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

enum class Token { None, Word, Number, Hex };

// Line breaks and zero cells carry no class: the zero pair still ends the
// text, and saving drops trailing zero cells.
int Coloured(int ch, int cls) { return (ch == 0 || ch == 10 || ch == 13) ? ch : cls * 256 + ch; }

template <typename Find, typename Spell>
void MarkWord(std::vector<int>& cells, int start, int end, int cls, Find find, Spell spell) {
  int n = static_cast<int>(cells.size());
  if (start < 0 || end < 0 || start >= n || end >= n) return;
  String w;
  for (int i = start; i <= end; ++i) w.push_back(static_cast<char16_t>(cells[i] & 0xFF));
  int k = find(w);
  if (k >= 0 && spell(k).size() == w.size()) {
    w = spell(k);
    cls = kKeyword;
  }
  for (int i = start; i <= end; ++i) cells[i] = Coloured(w[i - start] & 0xFF, cls);
}

}  // namespace

void c_Mytextbox::MarkBasicWord(int start, int end, int cls) {
  MarkWord(cells, start, end, cls, FindBasicKeyword, BasicKeyword);
}

void c_Mytextbox::MarkAssemblerWord(int start, int end, int cls) {
  MarkWord(cells, start, end, cls, FindAssemblerKeyword, AssemblerKeyword);
}

void c_Mytextbox::RecolourLine(int line) {
  if (line < 0 || line > lineCount - 1) return;
  if (mode == 0)
    ColourBasicLine(line);
  else if (mode == 1)
    ColourAssemblerLine(line);
}

// One pass over a line's cells, with the rules of BASIC or of assembler:
// comments, strings (assembler also has its second string state), and the
// tokens word, number and (BASIC only) hex number, each finished at the
// character that ends it.
void c_Mytextbox::ColourLineByMode(int line, bool assembler) {
  if (line < 0 || line + 1 >= lineCount) return;
  const int from = lineStarts[line], to = std::min(lineStarts[line + 1], StoreLength());
  const int commentChar = assembler ? asmCommentChar : basicCommentChar;
  auto mark = [&](int s, int e, int cls) {
    if (assembler)
      MarkAssemblerWord(s, e, cls);
    else
      MarkBasicWord(s, e, cls);
  };
  auto numberGoesOn = [&](int ch) { return assembler ? IsLetter(ch) || IsDigit(ch) || ch == '$' : IsDigit(ch) || ch == '.'; };
  auto wordGoesOn = [&](int ch) { return IsLetter(ch) || IsDigit(ch) || ch == '_' || (!assembler && ch == '.'); };
  bool inComment = false, inString = false, inSecond = false;
  Token token = Token::None;
  int start = 0;
  for (int i = from; i < to; ++i) {
    const int ch = cells[i] & 0xFF;
    const bool closingQuote = inString && !inComment && ch == quoteChar;
    bool ended = false;
    if (!closingQuote && token != Token::None) {
      if ((token == Token::Number && !numberGoesOn(ch)) ||
          (token == Token::Hex && !(IsLetter(ch) || IsDigit(ch) || ch == '$'))) {
        mark(start, i - 1, kNumber);
        ended = true;
      } else if (token == Token::Word && !wordGoesOn(ch) && !(ch == 13 && i == cursor)) {
        mark(start, i - 1, kPlain);
        ended = true;
      }
      if (ended) token = Token::None;
    }
    int cls = kPlain;
    const bool wasInString = inString;
    if (!inString && !inComment && ch == commentChar) inComment = true;
    if (!inComment && ch == quoteChar) {
      inString = !inString;
      cls = kStringClass;
    }
    if (assembler && !inComment && !wasInString && ch == asmQuoteChar) {
      // The switching cell belongs to the string either way.
      inSecond = !inSecond;
      cls = kStringClass;
    }
    if (inComment)
      cls = kComment;
    else if (inString || inSecond)
      cls = kStringClass;
    if (!ended && !inComment && cls == kPlain && token == Token::None) {
      if (IsLetter(ch) || ch == '_') token = Token::Word, start = i;
      else if (IsDigit(ch) || (assembler ? ch == '$' : ch == '.')) token = Token::Number, start = i;
      else if (!assembler && ch == '$') token = Token::Hex, start = i;
    }
    if (token == Token::None || ended) cells[i] = Coloured(ch, cls);
  }
  if (token != Token::None) mark(start, to - 1, token == Token::Word ? kPlain : kNumber);
}

void c_Mytextbox::ColourBasicLine(int line) { ColourLineByMode(line, false); }

void c_Mytextbox::ColourAssemblerLine(int line) { ColourLineByMode(line, true); }

}  // namespace editor
