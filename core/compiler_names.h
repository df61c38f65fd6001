#pragma once
// The compiler's own names in the texts its parts hand each other: the work
// cells (VARSTR0-5, VARBYT0-7, VARINT0-7, VARFLO0-7, VARBIF0-7) and the
// intermediate results of an expression ("RISULT" and digits). A program may
// name its variables and labels so too: the front end marks every such word
// of the program with a character no source file holds, so that the user's
// name and the compiler's never meet. Messages drop the mark; the generated
// assembly drops it too, where the names are labels (var_VARINT5, LAB_RISULT1)
// that no name of the compiler takes.
#include "platform/text.h"

namespace core {

constexpr char16_t kUserNameMark = 0x4EF0;

// One of the work cells that InitVariableTable registers, exactly.
bool IsWorkCellName(const String& name);
// TIME and the work cells that code addresses by their fixed addresses: all
// but VARBIF0-7, which no code names.
bool HasFixedAddress(const String& name);
// "RISULT" followed by decimal digits only (a "-" may come first).
bool IsResultName(const String& name);
// The normalised page with every word outside quotes (a run of letters and
// digits) that is a work cell's or a result's name marked; the words of a
// DataS line are texts and stay as written.
String MarkCompilerNamesOfProgram(const String& normalised);
// Letters, digits, "_" and marks only (the empty text too): a label's or a
// line number's text as statements name it.
bool IsLabelText(const String& text);
// The text without marks: the user's name as written.
String WithoutUserNameMarks(const String& text);
void RemoveUserNameMarks(String& text);

}  // namespace core
