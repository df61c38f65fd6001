#pragma once
// Elements of declared arrays reached through an index known only at run
// time: the element's address is the array's base plus the index times the
// element size.
#include <array>

#include "platform/text.h"

namespace expr {

// Code that reads the element NAME(index) into the scratch variable of the
// element's type: [0] the code, [1] that variable's name ("VARBYT6",
// "VARINT6", "VARFLO6" or "VARSTR5"). Both are empty after a reported error.
std::array<String, 2> CompileArrayElementLoad(const String& src);

// Code that stores src (a variable, a numeric literal or a quoted string
// literal), converted to elementType, at the element address held in HL.
// Empty for a pair that CanStoreIntoElement refuses.
String CompileArrayElementStore(const String& src, int elementType);
bool CanStoreIntoElement(int elementType, int sourceType);

// Lines that multiply HL by the size of an element of the type.
// A STRING array's elements keep the room of the length at its Dim.
String EmitElementIndexScale(int type, int stringLength = -1);

// Lines that leave the index of NAME(index) in HL. A BYTE, INT or FLOAT
// variable is read at run time; a numeric literal inside the array's bounds
// is loaded as it stands. Anything else is reported (error 4 for an unknown
// name, 6 for a text or an element; a literal out of bounds gets its own
// message) and gives the empty text with ok cleared.
String EmitElementIndexLoad(const String& element, bool& ok);

// The scratch variable that receives an element of the type; "" for none.
String ElementScratchName(int type);

}  // namespace expr
