#pragma once
// Step simplification: constant folding over the temporaries of one
// expression, and the ConstantAliasTable that remembers folded temporaries.
#include "platform/text.h"

namespace expr {

// Folds step i when both operands are numeric literals and substitutes known
// literal values of temporaries into it. The step stays in the list.
void SimplifyStep(int i);

// name stands for value (an existing slot of name is updated; nothing happens
// when the table is full).
void SetConstantAlias(const String& name, const String& value);
// Frees every slot of name.
void RemoveConstantAlias(const String& name);
// Empties all slots, names and values.
void ClearConstantAliases();

// The text of a folded single-precision value: "%.17lg" of the value widened
// to double, without a trailing ".0" (12, 0.5, -3, 0.3333333432674408).
String FoldedValueText(float value);

}  // namespace expr
