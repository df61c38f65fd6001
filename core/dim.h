#pragma once
// DIM: declares variables and arrays, allocates their memory from
// g_nextVariableOffset, and returns the code that stores initial values.
#include "platform/text.h"

namespace core {

// Stands for a comma inside parentheses while the name list is split.
constexpr char16_t kProtectedComma = 0x00E7;
// Stands for "no initial value".
constexpr char16_t kNoValueMarker = 0x00A3;

// One normalised line starting with "_*dim*_"; "" for any other line.
String CompileDimStatement(const String& line);
// NAME, NAME(n) or NAME(a<protected comma>b) without a value. Always "".
String DeclareVariable(const String& name, const String& type);
// A scalar with an initial value: the code storing it, lines ended by CR LF.
String DeclareVariableWithValue(const String& name, const String& type, const String& value);
// A scalar at a fixed address ("$" hex or decimal); takes no memory. Always "".
String DeclareVariableAtAddress(const String& name, const String& type, const String& address);
// 1 BYTE, 2 INT, 4 FLOAT, 5 STRING for the twelve accepted spellings, else -1.
int TypeCodeOfName(const String& type);
// Bytes per variable or element; 4 for an unknown type.
int TypeSizeOfName(const String& type);
int TypeSizeOfCode(int code);
// "BYTE", "INT", "FLOAT" or "STRING" for a TypeCode, as messages name it.
String TypeNameOfCode(int code);

}  // namespace core
