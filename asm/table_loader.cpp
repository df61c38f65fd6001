// Reads the opcode table and the key names from the data folder.
#include <algorithm>

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "core/conversions.h"
#include "core/text_helpers.h"
#include "platform/files.h"

namespace assembler {

// The tables may be loaded before the global initialisation in tools and tests.
static void EnsureTablesExist() {
  if (g_opcodeTable.size() != kOpcodeTableSize) g_opcodeTable.assign(kOpcodeTableSize, 0);
  if (g_keyNames.size() != kKeyNameCapacity) g_keyNames.assign(kKeyNameCapacity, String());
  if (g_keyCodes.size() != kKeyNameCapacity) g_keyCodes.assign(kKeyNameCapacity, String());
}

// Bytes past the table's end are ignored; only bits 0-1 of a length byte count.
static void FillOpcodeTable(const std::string& bytes) {
  size_t count = std::min(bytes.size(), g_opcodeTable.size());
  for (size_t i = 0; i < count; i++) {
    int byte = static_cast<unsigned char>(bytes[i]);
    g_opcodeTable[i] = (i % 4 == 3) ? (byte & 3) + 1 : byte;
  }
}

// Lines end with CR LF; a lone LF is accepted too. A final line break does
// not start another line.
static std::vector<String> SplitKeyLines(const String& text) {
  std::vector<String> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == String::npos) end = text.size();
    String line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A line without a comma names no value and is skipped; it still counts for the row.
static void FillKeyEntry(size_t index, const String& line, int row) {
  size_t comma = line.find(u',');
  if (comma == String::npos) return;
  String rest = line.substr(comma + 1);
  size_t next = rest.find(u',');
  if (next != String::npos) rest.resize(next);
  g_keyNames[index] = line.substr(0, comma);
  g_keyCodes[index] = core::IntToText(core::ReadDecimalPrefix(rest) | row);
}

static void FillKeyTable(const String& text) {
  std::vector<String> lines = SplitKeyLines(text);
  size_t count = std::min(lines.size(), g_keyNames.size());
  int row = 0;
  for (size_t i = 0; i < count; i++) {
    if (!lines[i].empty()) FillKeyEntry(i, lines[i], row);
    if (i % 8 == 7) row += 256;
  }
}

void LoadInstructionAndKeyTablesFrom(const std::string& folder) {
  EnsureTablesExist();
  auto instructions = platform::LoadFileBytes(platform::JoinPath(folder, "dataistr.dat"));
  if (!instructions) return;
  FillOpcodeTable(*instructions);
  auto keys = platform::LoadFileBytes(platform::JoinPath(folder, "datakeys.dat"));
  if (keys) FillKeyTable(platform::WidenBytes(*keys));
}

void LoadInstructionAndKeyTables() { LoadInstructionAndKeyTablesFrom(platform::DataFolder()); }

}  // namespace assembler
