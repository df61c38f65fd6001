#pragma once
// Argument handling shared by the graphics, screen, memory and sprite
// statements: the splitter of coordinate pairs, the logical-operation word,
// the comma helpers, and operand code that keeps registers alive.
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/asm_lines.h"
#include "platform/text.h"
#include "statements/statement_text.h"

namespace statements {

using core::Lines;

// How SplitCoordinateArguments treats one statement's argument text.
struct CoordinateSplit {
  // Comma counts in which the parentheses of a pair (and a "-" at depth 0,
  // when dash is on) become separators.
  std::vector<int> window;
  bool dash = false;     // a "-" at depth 0 inside the window separates two pairs
  bool balance = false;  // unbalanced parentheses are a syntax error
  bool blanks = false;   // every blank is removed before the split
  bool atSplits = true;  // a separating "-" (or a written "@") becomes ","
};

// The argument parts, or nothing after a reported syntax error (unbalanced
// parentheses when asked for, or no comma left once the pairs are opened).
std::optional<std::vector<String>> SplitCoordinateArguments(const String& text,
                                                            const CoordinateSplit& how);
// Whether the argument after `commasBefore` commas outside parentheses is a
// pair "(x,y)": one comma directly inside its parentheses. Reports a syntax
// error when it is not, as "(1),15" must not pass for the pair (1,15).
bool CheckPairAt(const String& text, int commasBefore);
// "AND" 1, "OR" 2, "XOR" 3 (any case, not trimmed); any other word is a
// syntax error and gives "0".
String LogicalOperationToCode(const String& word);

// Every comma outside parentheses and quotes splits; empty parts stay, no
// part is trimmed.
std::vector<String> SplitAtCommas(const String& text);

// Reports a syntax error unless the part count lies in [least, most].
bool CheckPartCount(const std::vector<String>& parts, size_t least, size_t most);

// x into GRPACX and y into GRPACY as soon as each is known, both pushed
// (y only when pushY), so that later operands may use every register.
String PushGraphicsPoint(const String& x, const String& y, bool pushY = true);

// The code of the 8-bit operand, wrapped in "push hl" / "pop hl" (and
// "push de" / "pop de" when keepDE) when it may change those registers.
String ValueToAKeeping(const String& operand, bool keepDE = false);
// A written number ("$" hexadecimal included) or a BYTE or INT variable: its
// code is one load, which leaves every other register alone.
bool IsSingleLoadOperand(const String& operand);

}  // namespace statements
