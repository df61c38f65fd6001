#pragma once
// The vocabulary of the BASIC dialect and of the generated assembly.
#include <array>

#include "platform/text.h"

namespace core {

// Statement and clause words of the front end, compared without regard to case.
extern const std::array<String, 91> g_keywords;
// Built-in function names, upper case.
extern const std::array<String, 22> g_builtinFunctionNames;
// Two-operand operators of expressions.
extern const std::array<String, 9> g_operatorList;
// Operator-stack tokens and their binding priority (higher binds tighter).
extern const std::array<String, 32> g_operatorTokens;
extern const std::array<int, 32> g_operatorPriorities;

// Codes that stand for a built-in call (one per function; the scanner keeps
// their order) and for an array element inside an expression.
constexpr char16_t kFirstBuiltinCode = 0x4EA1;
constexpr char16_t kArrayElementCode = 0x4EE8;

// Markers of comparators and logic words inside a condition.
extern const String g_markEqual, g_markNotEqual, g_markGreaterEqual, g_markLessEqual, g_markLess,
    g_markGreater, g_markOr, g_markAnd, g_markXor;

// Fixed texts of generated code.
extern const String g_crlf;
extern const String g_labelPrefix;
extern const String g_condLabelPrefix;
extern const String g_forLabelPrefix;

// Word lists of the editor's colouring.
extern const std::array<String, 119> g_editorBasicKeywords;
extern const std::array<String, 75> g_editorAsmKeywords;

// Characters the normaliser and the expression compiler put into texts. The
// end of a label line lies above 255, where no character of a source file
// lies, so a text may hold any character.
constexpr char16_t kLabelEndChar = 0x4EFE;
constexpr char16_t kSplitChar = 255;

}  // namespace core
