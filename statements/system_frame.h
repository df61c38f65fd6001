#pragma once
// What the sound, storage and system statements share: the keyword test, the
// argument text and its split, the lookup of a variable's label, the byte that
// names a code page, project files, and the fixed RAM locations of the
// generated program that these statements and the interrupt handler use.
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "statements/statement_text.h"

namespace statements {

// ---- Fixed locations of the generated program -------------------------------
constexpr int kDiskScratchArea = 0xC800;     // FCB / sector buffer, then 3 words at $CA00
constexpr int kUserInterruptPageByte = 0xCCFE;
constexpr int kMappedPageByte = 0xCCFF;      // page byte of the page in use
constexpr int kCurrentSongRecord = 0xCD00;
constexpr int kSongRecordBase = 0xCD10;
constexpr int kSongRecordSize = 12;
// Songs 0..40 fit below the current effect record.
constexpr int kSongRecordCount = 41;
constexpr int kCurrentEffectRecord = 0xCF00;
constexpr int kEffectRecordBase = 0xCF10;
constexpr int kEffectRecordSize = 5;
// Effects 0..47 fit below the music player's RAM routine at $D000.
constexpr int kEffectRecordCount = 48;

// Lines that jump to skip when no disk system answers: MSX-DOS's hook at
// $F37D holds a jump, an MSX without a disk system (C-BIOS) a plain RET.
// With the code jumped over, the jump is relative only where it reaches.
String SkipWithoutDiskSystem(const String& skip);
String SkipWithoutDiskSystem(const String& skip, const String& over);

// ---- Frame steps ---------------------------------------------------------------

struct FrameRules {
  bool emptyIsError = true;  // an empty argument text is a "Syntax Error"
  bool needsComma = false;   // no "," in the argument text is a "Syntax Error"
  size_t minParts = 0;       // parts after the split at every ","; 0: no test
  size_t maxParts = 0;       // 0: no upper bound
  String countMessage;       // reported for a wrong count; empty: "Syntax Error"
};

// The argument text split at every "," outside parentheses and quotes
// (empty parts kept), after the keyword, empty, comma and count tests of the
// rules.
// Nothing when the line is not the statement (no report) or after a report.
// Without needsComma and counts the one part is the whole argument text.
std::optional<std::vector<String>> StatementArguments(const String& line, const String& token,
                                                      const FrameRules& rules);

// The assembly label of a declared variable (operand trimmed, exact match,
// first entry); "Syntax Error" and nothing when it is not declared.
std::optional<String> FindVariableLabel(const String& operand);

// The byte that maps code page `page` for the build target: 2 x page for the
// ROM cartridge (first 8 KB bank), page + 2 for disk (mapper segment);
// nothing for any other target.
std::optional<int> PageByte(int page);

// A part without its blanks and the parentheses that enclose it whole.
String WithoutOuterParentheses(const String& part);
// A part that must be written "name" (blanks around it, or parentheses): the
// name, or "Syntax Error" and nothing.
std::optional<String> QuotedFileName(const String& part);

// The value of an operand written as a number ("12" or "$0C", blanks around
// allowed), so that a bound can be checked at compile time; nothing for any
// other expression.
std::optional<long long> LiteralNumber(const String& operand);
// The same for an operand that the statement needs while compiling (a song
// or page number): anything else is reported as "<statement> needs a written
// number: <operand>".
std::optional<int> WrittenNumber(const String& operand, const String& statement);

// Code that leaves a record number in A for records 0 to count - 1: a
// number written beyond them is reported (rangeMessage) and gives nothing;
// any other expression is followed by a test that jumps to skip when A is
// not below count.
std::optional<String> RecordNumberToA(const String& number, int count, const String& rangeMessage,
                                      const String& skip);

// A line of assembly ended by CR LF.
String Line(const String& text);

}  // namespace statements
