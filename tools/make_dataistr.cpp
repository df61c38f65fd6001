// Turns the readable instruction list (z80_instructions.txt) into the opcode
// table file "dataistr.dat": 1792 entries of four bytes (mnemonic id, operand
// kind 1, operand kind 2, length - 1), entry = group * 256 + opcode.
//
// usage: make_dataistr <instruction list> <output file>
#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "asm/instruction_tables.h"
#include "core/text_helpers.h"
#include "platform/files.h"

using namespace assembler;

namespace {

// A group's position in this array is the group number in the entry index group * 256 + opcode.
const std::array<std::string, 7> kGroupNames = {"--", "CB", "ED", "DD", "DDCB", "FD", "FDCB"};

struct ListError {
  std::string message;
};

int GroupIndex(const std::string& name) {
  for (size_t g = 0; g < kGroupNames.size(); g++)
    if (kGroupNames[g] == name) return static_cast<int>(g);
  throw ListError{"unknown prefix group '" + name + "'"};
}

// Exactly two hex digits are accepted: "3E" gives 62, while "3" fails the size check and "3G"
// stops with used == 1; stoi exceptions leave value at -1.
int OpcodeByte(const std::string& text) {
  size_t used = 0;
  int value = -1;
  try {
    value = std::stoi(text, &used, 16);
  } catch (const std::exception&) {
  }
  if (text.size() != 2 || used != 2 || value < 0) throw ListError{"bad opcode byte '" + text + "'"};
  return value;
}

// The search starts at 1, so index 0 is never returned and stays free to mean "no operand" in the
// zeroed Entry.
template <size_t N>
int NameIndex(const std::array<String, N>& names, const std::string& text, const char* what) {
  String wanted = core::FromAscii(text);
  for (size_t i = 1; i < N; i++)
    if (names[i] == wanted) return static_cast<int>(i);
  throw ListError{std::string("unknown ") + what + " '" + text + "'"};
}

// Bytes that an operand of this kind adds after the opcode.
int OperandBytes(int kind) {
  switch (kind) {
    case kKindByte: case kKindPort: case kKindRelative: case kKindIndexedX: case kKindIndexedY:
      return 1;
    case kKindWord: case kKindAddress:
      return 2;
    default:
      return 0;
  }
}

// DDCB and FDCB entries are 4 bytes whatever their operands; otherwise, for example, ED with one
// word operand is 1 + 1 + 2 = 4.
int ExpectedLength(int group, int kind1, int kind2) {
  if (group == kGroupDDCB || group == kGroupFDCB) return 4;
  int prefix = group == kGroupPlain ? 0 : 1;
  return prefix + 1 + OperandBytes(kind1) + OperandBytes(kind2);
}

struct Entry {
  int index, mnemonic, kind1, kind2, length;
};

Entry ParseFields(const std::vector<std::string>& fields) {
  if (fields.size() != 4 && fields.size() != 5)
    throw ListError{"expected: group opcode mnemonic [operands] length"};
  Entry e{};
  int group = GroupIndex(fields[0]);
  e.index = group * 256 + OpcodeByte(fields[1]);
  e.mnemonic = NameIndex(g_mnemonics, fields[2], "mnemonic");
  if (fields.size() == 5) {
    // Fields are split on whitespace, so operands must be joined by a comma with no spaces.
    std::vector<String> ops = core::SplitText(core::FromAscii(fields[3]), u",");
    if (ops.size() > 2) throw ListError{"more than two operands"};
    e.kind1 = NameIndex(g_operandNames, platform::NarrowToBytes(ops[0]), "operand");
    if (ops.size() == 2)
      e.kind2 = NameIndex(g_operandNames, platform::NarrowToBytes(ops[1]), "operand");
  }
  // atoi gives 0 for text that is not a number, which never matches the expected length of at
  // least 1.
  e.length = std::atoi(fields.back().c_str());
  if (e.length != ExpectedLength(group, e.kind1, e.kind2))
    throw ListError{"length " + fields.back() + " does not fit the operands (expected " +
                    std::to_string(ExpectedLength(group, e.kind1, e.kind2)) + ")"};
  return e;
}

std::vector<std::string> Fields(const std::string& line) {
  // Everything from '#' onward is a comment.
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

void Store(std::string& table, const Entry& e) {
  size_t base = static_cast<size_t>(e.index) * kOpcodeEntryWidth;
  // A zero first byte marks an empty slot; mnemonics are never 0, so a second line for the same
  // opcode is caught here.
  if (table[base] != 0) throw ListError{"the slot of this opcode is already taken"};
  table[base] = static_cast<char>(e.mnemonic);
  table[base + 1] = static_cast<char>(e.kind1);
  table[base + 2] = static_cast<char>(e.kind2);
  // The length is stored minus one.
  table[base + 3] = static_cast<char>(e.length - 1);
}

// The table, or an empty text after printing the errors.
std::string BuildTable(const std::string& listPath, std::istream& in) {
  // Opcodes that no line mentions stay all zero.
  std::string table(kOpcodeEntryCount * kOpcodeEntryWidth, '\0');
  bool ok = true;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    lineNumber++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = Fields(line);
    if (fields.empty()) continue;
    // Errors are reported with their line number and parsing continues, so one run lists every bad
    // line.
    try {
      Store(table, ParseFields(fields));
    } catch (const ListError& error) {
      std::cerr << listPath << ":" << lineNumber << ": " << error.message << "\n";
      ok = false;
    }
  }
  // Any error discards the whole table; main treats the empty result as failure.
  return ok ? table : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; 1 means a read, parse or write failure.
  if (argc != 3) {
    std::cerr << "usage: make_dataistr <instruction list> <output file>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::string table = BuildTable(argv[1], in);
  if (table.empty()) return 1;
  if (!platform::WriteFileBytes(argv[2], table)) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
