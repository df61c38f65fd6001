/*
 * Holds the fixed mnemonic and operand-kind name tables, indexed by the ids that g_opcodeTable
 * stores, and reads that table's four-value entries as OpcodeEntry records.
 */
#include "asm/instruction_tables.h"

#include "asm/asm_state.h"

namespace assembler {

// Position is the mnemonic id, so the order must match the header's constants: DJNZ sits at 9, JR
// at 11, RST at 30, IM at 38, BIT at 64.
const std::array<String, kMnemonicCount> g_mnemonics = {
    u"--",   u"NOP",  u"LD",   u"INC",  u"DEC",  u"RLCA", u"EX",   u"ADD",  u"RRCA", u"DJNZ",
    u"RLA",  u"JR",   u"RRA",  u"DAA",  u"CPL",  u"SCF",  u"CCF",  u"HALT", u"ADC",  u"SUB",
    u"SBC",  u"AND",  u"XOR",  u"OR",   u"CP",   u"RET",  u"POP",  u"JP",   u"CALL", u"PUSH",
    u"RST",  u"OUT",  u"EXX",  u"IN",   u"DI",   u"EI",   u"NEG",  u"RETN", u"IM",   u"RETI",
    u"RRD",  u"RLD",  u"LDI",  u"CPI",  u"INI",  u"OUTI", u"LDD",  u"CPD",  u"IND",  u"OUTD",
    u"LDIR", u"CPIR", u"INIR", u"OTIR", u"LDDR", u"CPDR", u"INDR", u"OTDR", u"RLC",  u"RRC",
    u"RL",   u"RR",   u"SLA",  u"SRA",  u"BIT",  u"RES",  u"SET",  u"SRL",  u"SLL",
};

// Position is the operand kind, so AF' must sit at 9, "0" at 29 and nn at 51, as the header's
// kKind constants expect.
const std::array<String, kOperandKindCount> g_operandNames = {
    u"--",   u"A",      u"B",      u"C",    u"D",    u"E",    u"H",    u"L",
    u"AF",   u"AF'",    u"BC",     u"DE",   u"HL",   u"I",    u"R",    u"SP",
    u"IX",   u"IY",     u"IXh",    u"IYh",  u"IXl",  u"IYl",
    u"NC",   u"Z",      u"NZ",     u"P",    u"M",    u"PE",   u"PO",
    u"0",    u"1",      u"2",      u"3",    u"4",    u"5",    u"6",    u"7",
    u"8H",   u"10H",    u"18H",    u"20H",  u"28H",  u"30H",  u"38H",
    u"(BC)", u"(DE)",   u"(HL)",   u"(IX)", u"(IY)", u"(SP)", u"(C)",
    u"nn",   u"nnnn",   u"(nn)",   u"(nnnn)", u"o",  u"(IX+o)", u"(IY+o)",
};

OpcodeEntry GetOpcodeEntry(int entry) {
  // The DD group's opcode 21H is entry 3*256+33 = 801, so its values sit at 3204 to 3207.
  size_t base = static_cast<size_t>(entry) * kOpcodeEntryWidth;
  // An entry out of range, or a table too short for all four values, gives all zeros, which reads
  // as mnemonic 0, no instruction.
  if (entry < 0 || entry >= kOpcodeEntryCount || base + 3 >= g_opcodeTable.size()) return {};
  return {g_opcodeTable[base], g_opcodeTable[base + 1], g_opcodeTable[base + 2],
          g_opcodeTable[base + 3]};
}

}  // namespace assembler
