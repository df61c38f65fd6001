#pragma once
// Helpers of the instruction-table and disassembler tests: scratch folders,
// the real data files, and the external tools pasmo and z80dasm.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace isa_test {

// A fresh empty folder under the system's temporary folder.
std::string MakeScratchFolder(const std::string& name);
// The project's checked-in files.
std::string ProjectPath(const std::string& relative);
// The build folder (VORLANE_BIN).
std::string BuildFolder();
// The data folder the build copied (VORLANE_DATA).
std::string BuildDataFolder();
// Loads the real instruction and key tables into fresh assembler globals.
void LoadRealTables();

bool ToolInstalled(const std::string& name);
// Runs a shell command; its exit code, with stdout and stderr in output.
int RunCommand(const std::string& command, std::string* output);

struct PasmoResult {
  bool ok = false;
  std::string bytes;     // the binary when ok
  std::string messages;  // pasmo's output otherwise
};
// Assembles the source with "pasmo --bin".
PasmoResult AssembleWithPasmo(const std::string& source);

// z80dasm's text of each line (instruction or "defb ..."), by address.
std::map<int, std::string> DisassembleWithZ80dasm(const std::string& bytes, int origin);

// One instruction of an opcode-table entry with operand values chosen from
// the seed: its bytes, and its text with plain numbers pasmo reads.
struct Sample {
  std::string bytes;
  std::string text;
};
Sample MakeSample(int entry, int seed);
// The first entry in table order with the same mnemonic and operand kinds:
// the one an assembler that takes the first match picks.
int CanonicalEntry(int entry);

// "" when equal, else where the two first differ and the bytes around it.
std::string FirstDifference(const std::string& got, const std::string& want);
// "DD CB 05 46"
std::string HexBytes(const std::string& bytes);

}  // namespace isa_test
