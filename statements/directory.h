#pragma once
// GetFiles drive,names,count: the 11-byte names of the root directory's
// entries into the list at names, as many as the variable holds, and the
// number of used entries added to the byte count. GetFileName
// index,names,target: slot index of that list into target as a STRING
// (11 characters and a 0 byte). Drives count from 0 = A.
#include "platform/text.h"

namespace statements {

String CompileGetFilesStatement(const String& line);
String CompileGetFileNameStatement(const String& line);

}  // namespace statements
