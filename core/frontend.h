#pragma once
// The source front end: include expansion of project files, #IF TARGET
// sections, and the line normaliser of the page's mode.
#include "platform/text.h"

namespace core {

String PreprocessSource(const String& source);
// 0: a numbered-line program, 1: a label program.
int DetectLabelMode(const String& source);
String ExpandIncludeFiles(const String& text);
String ExpandIncludeFilesNumbered(const String& text);
// Exactly one output line per input line.
String PreprocessDirectives(const String& text);

}  // namespace core
