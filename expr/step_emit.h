#pragma once
// The translation of the token array into step lines: a shunting-yard over
// the operand stack and the parenthesis stack, one step line per operator.
#include "platform/text.h"

namespace expr {

// Empties both stacks and the step text, then translates every token into
// step lines in g_stepText. False when an error was found while the pending
// operators were emitted at the end: the decomposition must stop.
bool TranslateTokens();

// Emits pending operators that bind at least as tightly as op, then pushes op.
void PushOperatorByPriority(const String& op);
// At ")": emits the operators of the innermost group and removes its "(".
void CloseParenthesisGroup();
// One step line for an operator taken off the parenthesis stack.
void EmitOperatorStep(const String& op);

}  // namespace expr
