#pragma once
// LoadData, SaveData, LoadDataToVram, SaveDataFromVram: a block of RAM or
// VRAM to or from a disk file through the file routines of the library.
// The generated code fills the file control block at $C800 (drive in byte
// 0, 0 = A) and the words at $CA00 (address), $CA02 (length, saves only)
// and $CA04 (0), then calls func_adjustfilename with HL at the name and the
// statement's routine, which leaves its result in $CA04.
#include "platform/text.h"

namespace statements {

String CompileLoadDataStatement(const String& line);
String CompileSaveDataStatement(const String& line);
String CompileLoadDataToVramStatement(const String& line);
String CompileSaveDataFromVramStatement(const String& line);

// The lines that put the address of the file name into HL: a quoted literal
// placed in the code, or a declared STRING variable or STRING array element
// written with constant subscripts. Empty after a reported error.
String CompileFileNameOperand(const String& part);

}  // namespace statements
