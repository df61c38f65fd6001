#pragma once
// Line normalisation: one statement per line, keywords replaced by
// "_*keyword*_" tokens, labels and line numbers turned into label lines,
// comments removed, THEN ending its line and ELSE on a line of its own.
#include <vector>

#include "platform/text.h"

namespace core {

bool IsWordChar(int c);
bool IsAlphanumericChar(int c);
bool IsAllDigits(const String& text);
bool IsLabelName(const String& text);
// A numbered page's label for a written line number: "LAB" and the number
// without leading zeros, so that line 020 is line 20 wherever it is named.
String LineNumberLabel(const String& written);
// The text with its last word replaced by its keyword token, if it is a keyword.
String TokeniseLastWord(const String& text);

// Where a line of the page text (after include expansion) came from: a line
// of the page, or a line of a project file that the page includes.
struct TextLineOrigin {
  int pageLine = 0;    // the page's text line (of the including line, for an included one)
  int includedOn = 0;  // the page line an included line is named by (its number in a numbered page)
  int file = -1;       // index into g_sourceFiles; -1: the page itself
  int fileLine = 0;    // the included file's own line, from 1
};

// Both fill g_sourceLineMap and g_sourceIncludeMap from index 0; a page of
// more than kMaxPageStatementLines statement lines is a compile error and
// its further lines are dropped.
// Without origins every line is the page's own, counted from 1.
String NormaliseLabelSource(const String& text, const std::vector<TextLineOrigin>& origins = {});
String NormaliseNumberedSource(const String& text, const std::vector<TextLineOrigin>& origins = {});
// A line of a numbered page's own text (before its includes) that has no
// number, or nothing after it, would become a label of its own text or a
// statement without a line: false after reporting the first, naming the
// line.
bool CheckNumberedLines(const String& source);

}  // namespace core
