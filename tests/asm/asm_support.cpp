/*
 * Gives the assembler tests a known starting state and a simple way to run the assembler.
 * ResetAssembler creates the global tables and loads the instruction tables from the build's data
 * folder once per process; on every call it clears the image, page labels, page lengths, fix-ups,
 * listing, song list and player addresses. Assemble places a text at an origin and page, runs
 * AssembleProgram, and returns the image bytes and the error text split at CR LF.
 * DataFolderOverride sets VORLANE_DATA for one scope and then restores or removes it.
 */
#include "asm_support.h"

#include <cstdlib>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "isa_support.h"

namespace asm_test {

using namespace assembler;

void ResetAssembler() {
  static bool created = false;
  if (!created) {
    // The build's own data folder, whatever VORLANE_DATA points at just now.
    InitAssemblerGlobals();
    // The path is built from BuildFolder instead of VORLANE_DATA, so a DataFolderOverride active
    // on the first call does not change which tables are loaded.
    LoadInstructionAndKeyTablesFrom(isa_test::BuildFolder() + "/data");
    created = true;
  }
  std::fill(g_memoryImage.begin(), g_memoryImage.begin() + 0x50000, 0);
  std::fill(g_pageLabelCounts.begin(), g_pageLabelCounts.end(), 0);
  std::fill(g_pageLengths.begin(), g_pageLengths.end(), 0);
  g_fixupCount = 0;
  // Assemble replaces the origin and page each time; label mode 1 is the default, and tests that
  // want 0 set it themselves.
  g_codeStartAddress = 0x4000;
  g_asmMeasureOnly = false;
  g_assemblyListing.clear();
  g_wyzPlayerMainAddress = g_wyzPlayerLoopAddress = g_myPlayerLoopAddress = 0;
  core::g_songList.clear();
  core::g_currentPage = 0;
  core::g_labelMode = 1;
  core::g_buildFailed = false;
}

std::string ImageBytes(int page, int address, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(g_memoryImage[page * kPageSize + address + i]));
  return out;
}

Assembly Assemble(const std::string& source, int origin, int page) {
  g_asmSourceText = Text(source);
  g_codeStartAddress = origin;
  core::g_currentPage = page;
  AssembleProgram();
  Assembly a;
  // The bytes are read from core::g_currentPage after assembly, which a page-form ORG may have
  // changed. A negative g_asmLength yields no bytes.
  a.bytes = ImageBytes(core::g_currentPage, origin, g_asmLength > 0 ? g_asmLength : 0);
  a.succeeded = g_assemblySucceeded;
  std::string errors = Bytes(g_asmErrors);
  // start skips the two bytes of each CR LF, and the loop stops once start reaches or passes the
  // end. "a\r\nb\r\n" gives "a" and "b" with no empty last entry; a text without a final CR LF
  // keeps its last piece.
  for (size_t start = 0; start < errors.size();) {
    size_t end = errors.find("\r\n", start);
    if (end == std::string::npos) end = errors.size();
    a.errors.push_back(errors.substr(start, end - start));
    start = end + 2;
  }
  return a;
}

std::string Hex(const std::string& bytes) { return isa_test::HexBytes(bytes); }

String Text(const std::string& s) { return platform::WidenBytes(s); }
std::string Bytes(const String& s) { return platform::NarrowToBytes(s); }

// Records whether VORLANE_DATA was set and to what, so the destructor can put back exactly that
// state; setenv with 1 overwrites any value.
DataFolderOverride::DataFolderOverride(const std::string& folder) {
  if (const char* old = std::getenv("VORLANE_DATA")) {
    previous_ = old;
    had_ = true;
  }
  ::setenv("VORLANE_DATA", folder.c_str(), 1);
}

DataFolderOverride::~DataFolderOverride() {
  // A variable that was absent before is removed rather than left empty.
  if (had_) ::setenv("VORLANE_DATA", previous_.c_str(), 1);
  else ::unsetenv("VORLANE_DATA");
}

}  // namespace asm_test
