#pragma once
// FOR/TO/STEP and NEXT: FOR sets the variable and places the loop label; NEXT
// adds the step and jumps back while the end is not passed (the test is at the
// bottom, so a body runs at least once). They meet through the ForStack.
#include "platform/text.h"

namespace statements {

String CompileForStatement(const String& line);
String CompileNextStatement(const String& line);
// Stores the entry in the next free slot of the ForStack.
void PushForStack(const String& entry);
// The last entry pushed; "" when the stack is empty.
String PopForStack();

}  // namespace statements
