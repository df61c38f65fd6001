#pragma once
// The source front end: include expansion of project files, #IF TARGET
// sections, and the line normaliser of the page's mode.
#include <string>
#include <vector>

#include "core/normalise.h"
#include "platform/text.h"

namespace core {

// pagePath: the page's file, when it is one (an include of it is a cycle).
String PreprocessSource(const String& source, const std::string& pagePath = std::string());
// 0: a numbered-line program, 1: a label program.
int DetectLabelMode(const String& source);
String ExpandIncludeFiles(const String& text);
String ExpandIncludeFilesNumbered(const String& text);
// Exactly one output line per input line; errors name the lines' origins.
String PreprocessDirectives(const String& text, const std::vector<TextLineOrigin>& origins = {});

}  // namespace core
