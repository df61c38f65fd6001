#pragma once
// TypeCodes of variables, and the codes that operand lookups give to
// literals and to array elements or function calls.

namespace core {

constexpr int kByteType = 1;
constexpr int kIntType = 2;
constexpr int kFloatType = 4;
constexpr int kStringType = 5;
constexpr int kQuotedLiteralType = 254;
constexpr int kNumericLiteralType = 255;
constexpr int kArrayElementType = 256;

}  // namespace core
