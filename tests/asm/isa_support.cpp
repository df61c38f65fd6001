/*
 * Support functions for the instruction-table tests: unique scratch folders, build-time paths,
 * shell commands run through popen, and wrappers for pasmo and z80dasm that pass data through
 * files in a scratch folder. MakeSample builds an instruction's bytes and matching source text
 * from an opcode-table entry and a seed, so the tables must be loaded first. CanonicalEntry finds
 * the first entry with the same mnemonic and operand kinds. FirstDifference and HexBytes format
 * byte strings for failure messages.
 */
#include "isa_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <sys/wait.h>
#include <filesystem>
#include <regex>
#include <sstream>

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "platform/files.h"

namespace isa_test {

namespace fs = std::filesystem;

// An empty variable counts as unset, so the fallback is used.
static std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string MakeScratchFolder(const std::string& name) {
  // The process id and a per-process counter keep folders apart across parallel test processes and
  // repeated calls with one name. Anything left at the same path is removed first.
  static int counter = 0;
  fs::path folder = fs::temp_directory_path() /
                    ("vorlane_isa_" + std::to_string(::getpid()) + "_" + name + "_" +
                     std::to_string(counter++));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

static std::string TestsFolder() { return VORLANE_TESTS_DIR; }

std::string ProjectPath(const std::string& relative) {
  // Paths are relative to the folder above the tests folder fixed at build time.
  return platform::JoinPath(TestsFolder() + "/..", relative);
}

std::string BuildFolder() { return VORLANE_BUILD_DIR; }

std::string BuildDataFolder() { return EnvOr("VORLANE_DATA", BuildFolder() + "/data"); }

void LoadRealTables() {
  assembler::InitAssemblerGlobals();
  assembler::LoadInstructionAndKeyTablesFrom(BuildDataFolder());
}

bool ToolInstalled(const std::string& name) {
  std::string output;
  // command -v exits 0 only when the shell finds the name; the path it prints is discarded.
  return RunCommand("command -v " + name, &output) == 0;
}

int RunCommand(const std::string& command, std::string* output) {
  output->clear();
  // 2>&1 sends stderr into the same pipe, so output holds both streams interleaved.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, got);
  int status = ::pclose(pipe);
  // Returns -1 when popen failed or the shell did not exit normally, for example when a signal
  // killed it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

PasmoResult AssembleWithPasmo(const std::string& source) {
  std::string folder = MakeScratchFolder("pasmo");
  std::string in = folder + "/in.asm", out = folder + "/out.bin";
  platform::WriteFileBytes(in, source);
  PasmoResult result;
  int code = RunCommand("pasmo --bin '" + in + "' '" + out + "'", &result.messages);
  auto bytes = platform::LoadFileBytes(out);
  // A zero exit with no readable output file still counts as failure.
  result.ok = code == 0 && bytes.has_value();
  if (result.ok) result.bytes = *bytes;
  fs::remove_all(folder);
  return result;
}

std::map<int, std::string> DisassembleWithZ80dasm(const std::string& bytes, int origin) {
  std::string folder = MakeScratchFolder("z80dasm");
  std::string in = folder + "/in.bin", out = folder + "/out.asm", messages;
  platform::WriteFileBytes(in, bytes);
  // Through a file: z80dasm warns on stderr in the middle of its lines.
  RunCommand("z80dasm -a -u -g " + std::to_string(origin) + " -o '" + out + "' '" + in + "'",
             &messages);
  // A missing output file yields no lines rather than an error, and the exit code is ignored.
  std::string output = platform::LoadFileBytes(out).value_or("");
  fs::remove_all(folder);
  // "\tld a,005h\t\t;4002": the text up to the first tab or ";", the address
  // in the last comment.
  static const std::regex address(R"(;([0-9a-f]{4})\s*$)");
  std::map<int, std::string> lines;
  std::istringstream in_lines(output);
  for (std::string text; std::getline(in_lines, text);) {
    std::smatch m;
    // Only lines that start with a tab and end with a four-digit hex address comment are kept.
    if (text.empty() || text[0] != '\t' || !std::regex_search(text, m, address)) continue;
    // The text runs from after the leading tab to the next tab or ';', and the line is stored
    // under the comment's address read as hex.
    lines[std::stoi(m[1].str(), nullptr, 16)] = text.substr(1, text.find_first_of(";\t", 1) - 1);
  }
  return lines;
}

using assembler::GetOpcodeEntry;
using assembler::OpcodeEntry;

// Reads a byte as two's complement: 200 gives -56.
static int Signed(int b) { return b > 127 ? b - 256 : b; }

static std::string Hex4(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", v & 0xFFFF);
  return text;
}

// Always writes a sign: 5 gives +5 and -3 gives -3.
static std::string SignedText(int v) { return (v < 0 ? "-" : "+") + std::to_string(std::abs(v)); }

struct SampleValues {
  int byte, word, relative, displacement;
};

// Seed 0 gives byte 11, word 0x1234, relative 3 and displacement 5; each value is masked to its
// operand's range.
static SampleValues ValuesOf(int seed) {
  return {(seed * 37 + 11) & 255, (seed * 1237 + 0x1234) & 0xFFFF, (seed * 29 + 3) & 255,
          (seed * 53 + 5) & 255};
}

static std::string OperandBytes(int kind, const SampleValues& v) {
  using namespace assembler;
  switch (kind) {
    case kKindByte: case kKindPort: return std::string(1, static_cast<char>(v.byte));
    case kKindWord: case kKindAddress:
      // Little-endian: 0x1234 is written as 34 12.
      return {static_cast<char>(v.word & 255), static_cast<char>(v.word >> 8)};
    case kKindRelative: return std::string(1, static_cast<char>(v.relative));
    case kKindIndexedX: case kKindIndexedY:
      return std::string(1, static_cast<char>(v.displacement));
    default: return "";
  }
}

static std::string OperandText(int kind, const SampleValues& v) {
  using namespace assembler;
  std::string name = platform::NarrowToBytes(g_operandNames[static_cast<size_t>(kind)]);
  switch (kind) {
    case kKindByte: return std::to_string(v.byte);
    case kKindPort: return "(" + std::to_string(v.byte) + ")";
    // A leading 0 keeps hex text that starts with a letter from reading as a name: 0xFFFF becomes
    // 0FFFFH.
    case kKindWord: return "0" + Hex4(v.word) + "H";
    case kKindAddress: return "(0" + Hex4(v.word) + "H)";
    // Relative offsets count from the end of the two-byte instruction, so a stored 3 is written as
    // $+5.
    case kKindRelative: return "$" + SignedText(Signed(v.relative) + 2);
    case kKindIndexedX: return "(IX" + SignedText(Signed(v.displacement)) + ")";
    case kKindIndexedY: return "(IY" + SignedText(Signed(v.displacement)) + ")";
    // Fixed operands such as registers are written with their table name.
    default: return name;
  }
}

static std::string PrefixBytes(int group) {
  // Indexed by prefix group, entry / 256, in the groups' numeric order.
  static const char* const prefixes[] = {"",         "\xCB", "\xED",    "\xDD",
                                         "\xDD\xCB", "\xFD", "\xFD\xCB"};
  return prefixes[group];
}

Sample MakeSample(int entry, int seed) {
  OpcodeEntry e = GetOpcodeEntry(entry);
  SampleValues v = ValuesOf(seed);
  int group = entry / 256;
  char op = static_cast<char>(entry & 255);
  Sample s;
  // In DDCB and FDCB instructions the displacement comes before the final opcode byte and is the
  // only operand byte. The other groups append operand bytes after the opcode, in kind order.
  if (group == assembler::kGroupDDCB || group == assembler::kGroupFDCB)
    s.bytes = PrefixBytes(group) + static_cast<char>(v.displacement) + op;
  else
    s.bytes = PrefixBytes(group) + op + OperandBytes(e.kind1, v) + OperandBytes(e.kind2, v);
  s.text = platform::NarrowToBytes(assembler::g_mnemonics[static_cast<size_t>(e.mnemonic)]);
  // Kind 0 means no operand. The text uses the same values as the bytes, so both describe one
  // instruction.
  if (e.kind1 > 0) s.text += " " + OperandText(e.kind1, v);
  if (e.kind2 > 0) s.text += "," + OperandText(e.kind2, v);
  return s;
}

int CanonicalEntry(int entry) {
  OpcodeEntry wanted = GetOpcodeEntry(entry);
  // A linear scan over all earlier entries. An entry with no earlier match is its own canonical
  // entry.
  for (int i = 0; i < entry; i++) {
    OpcodeEntry e = GetOpcodeEntry(i);
    if (e.mnemonic == wanted.mnemonic && e.kind1 == wanted.kind1 && e.kind2 == wanted.kind2)
      return i;
  }
  return entry;
}

std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) at++;
  // The window starts up to four bytes before the difference and spans 12 bytes, so a difference
  // at offset 10 shows offsets 6 to 17.
  size_t from = at < 4 ? 0 : at - 4;
  return "first difference at offset " + std::to_string(at) + " of " + std::to_string(want.size()) +
         ": got " + HexBytes(got.substr(std::min(from, got.size()), 12)) + ", want " +
         HexBytes(want.substr(from, 12)) + " (from offset " + std::to_string(from) + ")";
}

// Writes upper-case hex pairs separated by single spaces; empty input gives an empty string.
std::string HexBytes(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace isa_test
