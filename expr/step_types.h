#pragma once
// Step type inference: each temporary gets the type of its value and the
// name of the scratch variable of that type; the last step gets the target.
#include "platform/text.h"

namespace expr {

// Types and renames the temporaries of the whole StepList; sets
// g_exprResultType to the type of the last step's result.
void InferStepTypes(const String& target);

// A "RISULT" name becomes the scratch name of type (1, 2, 4 or 5) and sets
// g_exprResultType; other names are returned unchanged. A temporary beyond
// the scratch variables that may safely hold it is reported.
String RetypeTemporary(const String& name, int type);
// Records oldName -> prefix + its last character; returns the new name.
String RecordTemporaryRename(const String& oldName, const String& prefix);
// The newest name of a temporary; the name itself when it was never renamed.
String LookupTemporaryRename(const String& name);
// The type of a built-in's value: BYTE, INT, STRING or FLOAT (SQR, VAL, ...).
int BuiltinResultType(const String& name);
// 0: some character is no digit, "." or ","; 2: a "." or "," occurs; else 1.
int ClassifyNumberText(const String& text);
// First and last characters are double quotes.
bool IsQuotedString(const String& text);

}  // namespace expr
