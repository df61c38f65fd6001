#pragma once
// The Z80 instruction set shared by the assembler and the disassembler: the
// mnemonic and operand names (fixed), the opcode table (read from
// "dataistr.dat") and the MSX key names (read from "datakeys.dat").
#include <array>
#include <string>

#include "platform/text.h"

namespace assembler {

constexpr int kMnemonicCount = 69;
constexpr int kOperandKindCount = 58;
constexpr int kOpcodeEntryCount = 1792;  // 7 groups of 256 opcodes
constexpr int kOpcodeEntryWidth = 4;     // mnemonic id, kind 1, kind 2, length

// Index = mnemonic id stored in the opcode table; id 0 "--" is no instruction.
extern const std::array<String, kMnemonicCount> g_mnemonics;
// Index = operand kind stored in the opcode table; kind 0 "--" is no operand.
extern const std::array<String, kOperandKindCount> g_operandNames;

// Mnemonic ids the encoder treats specially.
constexpr int kMnemonicNone = 0;
constexpr int kMnemonicDjnz = 9;
constexpr int kMnemonicJr = 11;
constexpr int kMnemonicRst = 30;
constexpr int kMnemonicIm = 38;
constexpr int kMnemonicBit = 64;
constexpr int kMnemonicRes = 65;
constexpr int kMnemonicSet = 66;

// Operand kinds with a meaning of their own.
constexpr int kKindNone = 0;
constexpr int kKindAfShadow = 9;    // AF'
constexpr int kKindIxHigh = 18;     // IXh
constexpr int kKindIyHigh = 19;     // IYh
constexpr int kKindIxLow = 20;      // IXl
constexpr int kKindIyLow = 21;      // IYl
constexpr int kKindDigit0 = 29;     // "0" to "7": bit numbers, modes, RST 0
constexpr int kKindRst8 = 37;       // "8H" to "38H": RST targets
constexpr int kKindRst38 = 43;
constexpr int kKindByte = 51;       // nn: 8-bit immediate
constexpr int kKindWord = 52;       // nnnn: 16-bit immediate
constexpr int kKindPort = 53;       // (nn): 8-bit port address
constexpr int kKindAddress = 54;    // (nnnn): 16-bit memory address
constexpr int kKindRelative = 55;   // o: relative jump displacement
constexpr int kKindIndexedX = 56;   // (IX+o)
constexpr int kKindIndexedY = 57;   // (IY+o)

// Prefix groups: entry index = group * 256 + opcode byte.
constexpr int kGroupPlain = 0;
constexpr int kGroupCB = 1;
constexpr int kGroupED = 2;
constexpr int kGroupDD = 3;
constexpr int kGroupDDCB = 4;
constexpr int kGroupFD = 5;
constexpr int kGroupFDCB = 6;

struct OpcodeEntry {
  int mnemonic = 0;
  int kind1 = 0;
  int kind2 = 0;
  int length = 0;
};

// Entry e of g_opcodeTable (all zero outside 0..1791).
OpcodeEntry GetOpcodeEntry(int entry);

// Fills the opcode table and the key-name table from the data folder.
void LoadInstructionAndKeyTables();
// The same from a given folder ("dataistr.dat" and "datakeys.dat" in it).
void LoadInstructionAndKeyTablesFrom(const std::string& folder);

}  // namespace assembler
