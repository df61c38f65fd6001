// The runtime library assembled for the bench: the library files, with their
// "#include" lines resolved as our assembler's loader does (each file once),
// assembled at $4000 with pasmo.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace runtime_bench {

struct RuntimeImage {
  std::vector<uint8_t> bytes;  // from kOrigin on
  std::map<std::string, uint16_t> symbols;
  std::string error;  // empty when the assembly succeeded

  static constexpr uint16_t kOrigin = 0x4000;
  // Address of a label; aborts the test program when it is missing.
  uint16_t Address(const std::string& label) const;
};

// The data folder of the build ($VORLANE_DATA, else the build's own).
std::string DataFolder();

// The text of the named library files (paths relative to the data folder,
// "\" or "/" as separator) with every "#include" replaced by the included
// file's text, each file taken once.
std::string ExpandLibrarySource(const std::vector<std::string>& files);

// Assembles the named files (and extra source lines after them) at $4000.
RuntimeImage AssembleLibrary(const std::vector<std::string>& files, const std::string& extra = "");

// Every file of the numeric core and the print routines, assembled once.
const RuntimeImage& FullLibrary();
const std::vector<std::string>& FullLibraryFiles();

// Prints a run's T-states by address (the CPU emulator's profile): first
// those spent at each named entry that the image has (how often it is
// reached), then the sums under each label, largest first, at most rows.
void PrintProfile(const RuntimeImage& image, const std::vector<uint64_t>& profile,
                  const std::vector<std::string>& entries, size_t rows);

}  // namespace runtime_bench
