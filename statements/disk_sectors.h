#pragma once
// ReadSector and WriteSector: one sector of a disk to or from memory through
// the BDOS absolute sector calls. Operands: drive (0 = A), address, sector.
#include "platform/text.h"

namespace statements {

String CompileReadSectorStatement(const String& line);
String CompileWriteSectorStatement(const String& line);

}  // namespace statements
