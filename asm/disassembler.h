#pragma once
// Turns a binary file (".bin", ".rom") into Z80 assembly text, one line per
// instruction, each labelled with its address.
#include "platform/text.h"

namespace assembler {

// The disassembly of the file; the empty text when the path does not exist.
String DisassembleBinaryFile(const String& path);

// "LAB" + four hex digits: LAB4000 for 16384.
String FormatLabelName(int v);
// Target of a relative jump at file offset o with displacement byte d, from
// the current start address.
String FormatRelativeTarget(int o, int d);
// "0" + four hex digits + "H": 04010H.
String FormatHexWithH(int v);
// Hex digits without leading zeros, with "$" in front above 9: 9, $A, $4000.
String FormatHexTrimmed(int v);
// The byte as a signed number with its sign: +5, +0, -3.
String FormatSignedDisplacement(int b);

}  // namespace assembler
