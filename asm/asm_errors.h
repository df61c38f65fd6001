#pragma once
// The assembler's error list: one line "-->  message in index" per error of
// pass 2; errors of pass 1 only clear the success flag.
#include <string_view>

#include "asm/asm_state.h"
#include "platform/text.h"

namespace assembler {

// The error texts that callers and tests compare against.
inline constexpr char16_t kLabelNotExist[] = u" ---> Label not exist";
inline constexpr char16_t kOpCodeNotExist[] = u" ---> OpCode does not exist";
inline constexpr char16_t kFirstOperandNotExist[] = u" ---> First operand does not exist";
inline constexpr char16_t kSecondOperandNotExist[] = u" ---> Second operand does not exist";
inline constexpr char16_t kInstructionNotExist[] = u" ---> Instruction does not exist";
inline constexpr char16_t kAddressUnreachable[] = u" ---> Address unreachable: use 'JP' ";
inline constexpr char16_t kLabelAlreadyExists[] = u" ---> Label already exists";
inline constexpr char16_t kLabelNotYetDefined[] = u" ---> Label not defined before this line";
inline constexpr char16_t kValueOutOfRange[] = u" ---> Value out of range: ";
// Operands: the piece named follows the message.
inline constexpr char16_t kNotANumber[] = u" ---> Not a number: ";
inline constexpr char16_t kNotTaken[] = u" ---> The assembler computes + - * / and parentheses, not ";
inline constexpr char16_t kOperatorMissing[] = u" ---> An operator is missing before ";
inline constexpr char16_t kValueMissing[] = u" ---> A value is missing before ";
inline constexpr char16_t kFractionDivisorOnly[] = u" ---> A number with a point only divides (SIZE/2.5): ";
inline constexpr char16_t kParenthesisNotClosed[] = u" ---> A \"(\" is not closed";
inline constexpr char16_t kParenthesisNotOpened[] = u" ---> A \")\" closes no \"(\"";
inline constexpr char16_t kDivisionByZero[] = u" ---> Division by zero";
inline constexpr char16_t kNestedTooDeeply[] = u" ---> More than 100 parentheses or signs nested";
inline constexpr char16_t kSignAfterOperator[] =
    u" ---> A sign after an operator takes parentheses when more terms follow: 1+(-2)+3";
inline constexpr char16_t kNoValue[] = u" ---> A value is missing";
inline constexpr char16_t kEmptyItem[] = u" ---> A value is missing: an item is empty (two commas in a row, or one at an end)";
inline constexpr char16_t kNotAValue[] =
    u" ---> Not a value: a register, or a name of one or two characters (a value's name takes three, two after \"_\"): ";
inline constexpr char16_t kDefsFillNotTaken[] =
    u" ---> DEFS takes one value, its size: it reserves the bytes and writes none, so a fill value is not taken: ";
inline constexpr char16_t kParenthesisMeansMemory[] =
    u" ---> An operand that starts with \"(\" means memory: +(2+3)*4 is the value";
inline constexpr char16_t kQuoteNotClosed[] = u" ---> A quote is not closed: ";
inline constexpr char16_t kEscapeNotTaken[] =
    u" ---> A \"...\" text takes the escapes \\n \\r \\t \\a \\x41 \\101 and \\ before a sign, not ";
// The fixed first operands of RST, IM and BIT/RES/SET; the value follows.
inline constexpr char16_t kRstTargets[] = u" ---> RST goes to 0, 8, 16, 24, 32, 40, 48 or 56 ($00 to $38 in steps of 8), not ";
inline constexpr char16_t kInterruptModes[] = u" ---> An interrupt mode is 0, 1 or 2, not ";
inline constexpr char16_t kBitNumbers[] = u" ---> A bit number is 0 to 7, not ";
inline constexpr char16_t kOutsideImage[] = u" ---> Address outside the memory image";
inline constexpr char16_t kPageNotExist[] = u" ---> Page does not exist";
inline constexpr char16_t kOutsidePageWindow[] = u" ---> Code outside its page's window $4000-$7FFF";
inline constexpr char16_t kIncludeNotFound[] = u" ---> Include file not found";
inline constexpr char16_t kIncludeTooLarge[] = u" ---> Include file larger than 16 MB";
inline constexpr char16_t kIncludePermissionDenied[] = u" ---> Include file: permission denied";
inline constexpr char16_t kIncludeNotRegular[] = u" ---> Include file is not a regular file";
inline constexpr char16_t kIncludeUnreadable[] = u" ---> Include file cannot be read";
inline constexpr char16_t kIncludeUtf16[] = u" ---> Include file is UTF-16 text: save it as UTF-8";
inline constexpr char16_t kWrongFixupComment[] = u" ---> Wrong fix-up comment";
inline constexpr char16_t kStatementTooLong[] =
    u" ---> Line too long for the assembler: split it over several lines (at most 5000 items each)";
inline constexpr char16_t kBytesWrittenTwice[] = u" ---> Writes over bytes already written at ";

// An operand as a message shows it: a quoted blank as a blank, and a long
// one cut to its first 80 characters and "...", so that a line of thousands
// of parentheses does not fill the log.
String ShownOperand(std::u16string_view operand);
// mnemonic [op1][,op2]
String FormatInstruction(const String& mnemonic, const String& op1, const String& op2);
void RecordAssemblyError(const String& message, int line);
// The same, unless the statement listed this error already: an operand is
// evaluated more than once per statement.
void RecordAssemblyErrorOnce(const String& message, int line);
// The source line and file of statement line, without a message.
AsmError PlaceOfStatement(int line);
// The #INCLUDE file that statement line was read from; "" for the assembled
// text itself and the files its marks name.
String IncludedFileOfStatement(int line);
// Keeps an error found before pass 2 for pass 2 to list (clears the success
// flag at once).
void DeferAssemblyError(const String& message, int line);
// While one lives, errors recorded in pass 1 wait for pass 2 as deferred
// ones: for what only pass 1 computes (an EQU's value).
class KeepPassOneErrors {
 public:
  KeepPassOneErrors();
  ~KeepPassOneErrors();
  KeepPassOneErrors(const KeepPassOneErrors&) = delete;
  KeepPassOneErrors& operator=(const KeepPassOneErrors&) = delete;

 private:
  bool previous_;
};
// Orders the deferred errors by statement before pass 2 lists them.
void BeginDeferredErrors();
// Lists the deferred errors of statements up to and including `line`.
void FlushDeferredErrors(int line);

}  // namespace assembler
