#pragma once
// Helpers of the assembler tests: fresh assembler state with the real
// instruction tables, and assembling a text into bytes and error lines.
#include <string>
#include <vector>

#include "platform/text.h"

namespace asm_test {

// Empties the assembler's tables and the image (the first time it creates
// them and loads the shipped instruction table).
void ResetAssembler();

struct Assembly {
  std::string bytes;                // page bytes from the origin, g_asmLength of them
  std::vector<std::string> errors;  // the error lines, without the CR LF
  bool succeeded = false;
};

// Assembles the text at the origin into the given page.
Assembly Assemble(const std::string& source, int origin = 0x4000, int page = 0);
// "3E 05" for the bytes of an assembly.
std::string Hex(const std::string& bytes);
// The image bytes of page p from address a on.
std::string ImageBytes(int page, int address, int count);
// The text, one byte per character, as a String.
String Text(const std::string& s);
std::string Bytes(const String& s);

// Points the data folder (VORLANE_DATA) somewhere else for one scope.
class DataFolderOverride {
 public:
  explicit DataFolderOverride(const std::string& folder);
  ~DataFolderOverride();

 private:
  std::string previous_;
  bool had_ = false;
};

}  // namespace asm_test
