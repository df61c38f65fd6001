/*
 * Turns error codes and operand texts into messages and prints only the first error of a build,
 * with its place in the page or an included file. NotDeclaredMessage tries its hints in a fixed
 * order: a rewrite of MSX-BASIC operators for the whole expression held by the outermost
 * WrittenExpression, then word operators, then a declared name in parentheses, then another
 * BASIC's notation, then a plain name. ReportErrorText sets g_compileErrorFlag, after which later
 * errors and warnings print nothing. SetSourcePlace fills the globals that PlaceText reads.
 */
#include "core/errors.h"

#include <cstdint>

#include "core/compiler_names.h"
#include "core/console.h"
#include "core/dim.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/operator_hints.h"
#include "core/scanner.h"
#include "core/text_helpers.h"

namespace core {

// Codes 1 to 6 have fixed texts; any other code, 0 and negatives included, gives "Error".
String ErrorMessageText(int code) {
  switch (code) {
    case 1: return u"Syntax Error";
    case 2: return u"Variable already exists";
    case 3: return u"Unknown variable type";
    case 4: return u"Variable not declared";
    case 5: return u"Bad operand";
    case 6: return u"Type mismatch";
    default: return u"Error";
  }
}

int ReportError(int code) { return ReportErrorText(ErrorMessageText(code)); }

namespace {

bool IsDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetterChar(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsHexChar(char16_t c) {
  return IsDigitChar(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Empty text fails, so a test over the tail of "&H" or "$" alone never passes.
bool AllOf(const String& text, bool (*test)(char16_t)) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (!test(c)) return false;
  return true;
}

// A name starts with a letter; after that, letters, digits, "_" and kUserNameMark are allowed.
bool IsNameText(const String& text) {
  if (text.empty() || !IsLetterChar(text[0])) return false;
  for (char16_t c : text)
    if (!IsLetterChar(c) && !IsDigitChar(c) && c != u'_' && c != kUserNameMark) return false;
  return true;
}

// Only the characters are checked, digits and dots in any order; "1.5" passes.
bool IsNumberText(const String& text) {
  return AllOf(text, [](char16_t c) { return IsDigitChar(c) || c == u'.'; });
}

// MSX-BASIC's functions that this language writes without "$" or has not.
String OtherFunctionHint(const String& t) {
  // The comparison is in upper case, so "chr$" matches too; the hint names the first three
  // letters, "CHR".
  const String upper = ToUpper(t);
  for (const char16_t* name : {u"CHR$", u"STR$", u"HEX$"})
    if (upper == name) return u"the function is written " + upper.substr(0, 3) + u", without $";
  struct Missing {
    const char16_t* name;
    const char16_t* instead;
  };
  const char16_t* const kKey = u"GETCHAR(0) gives the code of a typed key, 0 when none, and CHR makes it a text";
  const char16_t* const kText = u"PEEK reads a STRING's characters from the address GetAddressVar gives";
  const Missing missing[] = {
      {u"INKEY$", kKey}, {u"INPUT$", kKey},
      {u"LEN", u"PEEK reads a STRING's characters from the address GetAddressVar gives, up to the 0 byte after "
               u"them, so a loop counts them"},
      {u"LEFT$", kText}, {u"RIGHT$", kText}, {u"MID$", kText}, {u"INSTR", kText},
      {u"SPACE$", u"+ joins texts, one blank after another"}, {u"STRING$", u"+ joins texts, CHR(code) after CHR(code)"},
      {u"BIN$", u"HEX gives the hexadecimal text"}, {u"OCT$", u"HEX gives the hexadecimal text"},
      {u"FIX", u"INT keeps the whole part as FIX does, -3 of -3.7"},
      {u"VARPTR", u"GetAddressVar gives a variable's address"},
  };
  // "Left$" gives "there is no LEFT$: PEEK reads ..."; an empty result means no hint.
  for (const Missing& m : missing)
    if (upper == m.name) return u"there is no " + upper + u": " + m.instead;
  return String();
}

// What another BASIC's notation is written as here; empty for a plain name.
String NotationHint(const String& t) {
  if (String function = OtherFunctionHint(t); !function.empty()) return function;
  // The function check comes first, or "CHR$" would get the type-sign hint for the name "CHR".
  if (t.size() < 2) return String();
  const String head = t.substr(0, t.size() - 1);
  const char16_t last = t.back();
  // "&hff" gives "hexadecimal numbers are written $FF"; "&H" with no digits, or "&O17", falls to
  // the next line.
  if (t[0] == u'&' && t.size() > 2 && (t[1] == u'H' || t[1] == u'h') && AllOf(t.substr(2), IsHexChar))
    return u"hexadecimal numbers are written $" + ToUpper(t.substr(2));
  if (t[0] == u'&') return u"numbers are written in decimal or as $ hexadecimal";
  if (t[0] == u'$' && AllOf(t.substr(1), [](char16_t c) { return IsDigitChar(c) || IsLetterChar(c); }))
    return u"a $ number holds the digits 0 to 9 and A to F";
  // Checked before the name case: "1.5!" gives "write 1.5".
  if ((last == u'!' || last == u'#' || last == u'%') && IsNumberText(head))
    return u"a number has no type sign: write " + head;
  if ((last == u'$' || last == u'%' || last == u'!' || last == u'#') && IsNameText(head)) {
    // "$" means String, "%" means Int, "!" and "#" mean Float: "A$" gives "declare it with Dim A
    // As String and write A".
    const char16_t* type = last == u'$' ? u"String" : last == u'%' ? u"Int" : u"Float";
    return String(u"a name has no type sign: declare it with Dim ") + head + u" As " + type + u" and write " + head;
  }
  return String();
}

}  // namespace

namespace {

// A side of another BASIC's operator: a number or a declared variable.
bool IsOperatorSide(const String& text) {
  // A name counts only once it is declared, so an undeclared name next to MOD gets no operator
  // message.
  return IsNumberText(text) || (IsNameText(text) && FindVariableIndex(text) >= 0);
}

// Another BASIC's word operator in an expression, its blanks gone by now
// ("5AND3", "NMOD3", "NOTI"): the message that says what to write.
String WordOperatorMessage(const String& t) {
  struct Word {
    const char16_t* name;
    const char16_t* op;
    const char16_t* note;
  };
  const Word words[] = {{u"XOR", u"~", u" (~ works on the bits; Xor joins the comparisons of an If)"},
                        {u"AND", u"&", u" (& works on the bits; And joins the comparisons of an If)"},
                        {u"OR", u"|", u" (| works on the bits; Or joins the comparisons of an If)"},
                        {u"MOD", u"%", u""}};
  const String upper = ToUpper(t);
  for (const Word& w : words) {
    const String name(w.name);
    // Every occurrence is tried, not only the first: in "ORDERMOD3" the OR at 0 has an empty left
    // side and is skipped, then MOD is reported if ORDER is declared. XOR is listed before OR, so
    // "5XOR3" is reported as XOR.
    for (size_t at = upper.find(name); at != String::npos; at = upper.find(name, at + 1)) {
      String left = t.substr(0, at), right = t.substr(at + name.size());
      if (!IsOperatorSide(left) || !IsOperatorSide(right)) continue;
      return ErrorMessageText(1) + u": " + name + u" is no operator of an expression: write " + left + u" " +
             w.op + u" " + right + w.note;
    }
  }
  if (StartsWith(upper, u"NOT") && IsOperatorSide(t.substr(3)))
    return ErrorMessageText(1) + u": NOT is no operator of an expression: compare with 0 in an If (If " +
           t.substr(3) + u" = 0), or turn the bits over with " + t.substr(3) + u" ~ -1";
  return String();
}

}  // namespace

namespace {

// The trimmed text of the outermost expression being compiled; empty when none is.
String s_writtenExpression;

}  // namespace

// Only a construction made while the slot is empty takes it; if an expression trims to empty, the
// slot stays empty and a nested one takes it instead.
WrittenExpression::WrittenExpression(const String& text) : outermost_(s_writtenExpression.empty()) {
  if (outermost_) s_writtenExpression = Trim(text);
}

// Only the outermost one clears the slot, so nested destructors leave the outer text for later
// messages.
WrittenExpression::~WrittenExpression() {
  if (outermost_) s_writtenExpression.clear();
}

bool IsDeclaredNameInParentheses(const String& operand) {
  // The inside differs from the trimmed operand only when parentheses enclose all of it: "(A)"
  // with A declared is true, "A" is false.
  const String inside = WithoutEnclosingParentheses(operand);
  return inside != Trim(operand) && IsVariableDeclared(inside);
}

String NotDeclaredMessage(const String& operand) {
  const String t = Trim(operand);
  // MSX-BASIC's operators are rewritten in the grouping that BASIC gives
  // them; the whole expression shows it.
  if (!s_writtenExpression.empty())
    if (String other = OtherBasicOperatorMessage(s_writtenExpression, t); !other.empty()) return other;
  // Reached only when the whole-expression check found nothing, or when no expression is being
  // compiled.
  if (String word = WordOperatorMessage(t); !word.empty()) return word;
  // Only values are read through parentheses; what is written to is named.
  if (IsDeclaredNameInParentheses(t)) return u"A target is a variable name, written without parentheses: " + t;
  String hint = NotationHint(t);
  if (!hint.empty()) return u"Variable not declared: " + t + u" (" + hint + u")";
  if (IsNameText(t)) return u"Variable not declared: " + t;
  return ErrorMessageText(4);
}

int ReportNotDeclared(const String& operand) { return ReportErrorText(NotDeclaredMessage(operand)); }

// Without an expression or a rewrite for it, the fixed INT(A / B) advice is given.
int ReportBackslashOperator() {
  const String hint = OtherBasicOperatorMessage(s_writtenExpression, u"\\");
  return ReportErrorText(!hint.empty() ? hint
                                       : ErrorMessageText(1) + u": \\ is no operator of an expression: INT(A / B) "
                                                               u"divides whole numbers");
}

bool ReportIfNameInParentheses(const String& operand, const String& what) {
  const String t = Trim(operand);
  // "(A)+(B)" starts with "(" but is not enclosed as a whole, so it is not reported here.
  if (t.empty() || t.front() != u'(' || WithoutEnclosingParentheses(t) == t) return false;
  ReportErrorText(u"A " + what + u" is written without parentheses: " + t);
  return true;
}

// The user's text back from the compilers' working form: statement tokens
// become their keywords, protected commas commas, other markers go.
String CleanMessage(const String& message) {
  String out;
  out.reserve(message.size());
  for (size_t i = 0; i < message.size(); ++i) {
    char16_t c = message[i];
    // A "_*word*_" token becomes the upper-case word; a "_*" with no closing "*_" is copied as it
    // stands.
    if (c == u'_' && i + 1 < message.size() && message[i + 1] == u'*') {
      size_t end = message.find(u"*_", i + 2);
      if (end != String::npos) {
        out += ToUpper(message.substr(i + 2, end - i - 2));
        // This points at the "_" of "*_", and the loop's ++i steps past it.
        i = end + 1;
        continue;
      }
    }
    if (c == kProtectedComma) out.push_back(u',');
    else if (c == kNoValueMarker || c == kLabelEndChar || c == kSplitChar || c >= 0x100) continue;
    else out.push_back(c);
  }
  return VisibleText(out);
}

void SetSourcePlace(int line, int file, int fileLine) {
  g_currentSourceLine = line;
  g_currentSourceFile = file;
  g_currentSourceFileLine = fileLine;
}

namespace {

String PlaceText() {
  String line = IntToText(g_currentSourceLine);
  // A file index outside g_sourceFiles, such as -1, gives only the page line number.
  if (g_currentSourceFile < 0 || g_currentSourceFile >= static_cast<int>(g_sourceFiles.size())) return line;
  return VisibleText(g_sourceFiles[static_cast<size_t>(g_currentSourceFile)], false) + u" line " +
         IntToText(g_currentSourceFileLine) +
         u", included on line " + line;
}

}  // namespace

int ReportErrorText(const String& message) {
  // Only the first error of a build is printed; the flag is set either way, and 0 is always
  // returned.
  if (!g_compileErrorFlag) ConsolePrint(CleanMessage(message) + u" in " + PlaceText() + g_crlf);
  g_compileErrorFlag = true;
  return 0;
}

void ReportWarning(const String& message) {
  if (g_compileErrorFlag) return;
  // The page is named only when it is not page 0.
  String page = g_currentPage > 0 ? u" (page " + IntToText(g_currentPage) + u")" : String();
  ConsolePrint(u"Warning: " + CleanMessage(message) + u" in " + PlaceText() + page + g_crlf);
}

}  // namespace core
