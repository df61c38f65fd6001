#pragma once
// Sound effects: LoadEffect embeds an effect (".eff.asm") in the page and
// fills its record; PlayEffect hands a record to the effect player.
#include "platform/text.h"

namespace statements {

// LoadEffect n,"name"
String CompileLoadEffectStatement(const String& line);
// PlayEffect n (any expression)
String CompilePlayEffectStatement(const String& line);

// The lines of LoadEffect n for the text of its ".eff.asm" file, marked as
// the file at path when given.
String LoadEffectLines(int effect, int pageByte, const String& text, const String& path = String());

}  // namespace statements
