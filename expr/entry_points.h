#pragma once
// The entries through which statement compilers turn expressions into code.
#include <vector>

#include "platform/text.h"

namespace expr {

// TARGET=expression: the code of every step of its decomposition, in order;
// the empty text once a compile error has been reported.
String CompileAssignment(const String& text);
// Code that leaves the value of the expression in A (8 bits).
String CompileExpressionToA(const String& expression);
// Code that leaves the value of the expression in HL (16 bits).
String CompileExpressionToHL(const String& expression);
// The same for an operand that a byte holds, though its routine takes it
// from HL (a colour, an operation): a written number must lie in -128 to 255,
// as everywhere a byte goes.
String CompileByteExpressionToHL(const String& expression);
// Whether generated code names any byte of the scratch cell (VARINT3, ...; a
// string buffer by its start): code that does not name a cell leaves it alone.
bool CodeNamesScratchCell(const String& code, const String& cell);
// The first of the cells, in their order, that the code does not name; when
// it names them all the expression is too complex (reported, "" returned).
String FirstFreeScratchCell(const std::vector<String>& cells, const String& code);

}  // namespace expr
