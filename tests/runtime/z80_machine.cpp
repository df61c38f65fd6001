/*
 * Runs runtime-library routines one call at a time on the z80ex emulator, with the emulator's
 * memory, port and interrupt-acknowledge callbacks all routed back to this Z80Machine. Call resets
 * the CPU, pushes a return address that points at a HALT sentinel, loads the registers and steps
 * one instruction at a time. The run stops when the sentinel is reached with SP back at kStackTop,
 * when a trap calls EndRun, or when the T-state limit is spent. CPU writes go through CpuWrite,
 * which drops and records any address outside the stack, the library RAM and the AllowWrites
 * ranges; Poke, Load and the other host-side writers skip that check.
 */
#include "tests/runtime/z80_machine.h"

#include <z80ex/z80ex.h>

namespace runtime_bench {

namespace {

// cpu_ is kept as void* so the header needs no z80ex types; it is cast back here.
Z80EX_CONTEXT* Cpu(void* p) { return static_cast<Z80EX_CONTEXT*>(p); }

Z80EX_BYTE PortRead(Z80EX_CONTEXT*, Z80EX_WORD port, void* self) {
  return static_cast<Z80Machine*>(self)->PortIn(port);
}
void PortWrite(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* self) {
  static_cast<Z80Machine*>(self)->PortOut(port, value);
}

// Only AF, BC, DE, HL, IX and IY cross between host and CPU; the alternate set, SP and PC are not
// read or written here.
Registers ReadRegisters(Z80EX_CONTEXT* cpu) {
  Registers r;
  r.af = z80ex_get_reg(cpu, regAF);
  r.bc = z80ex_get_reg(cpu, regBC);
  r.de = z80ex_get_reg(cpu, regDE);
  r.hl = z80ex_get_reg(cpu, regHL);
  r.ix = z80ex_get_reg(cpu, regIX);
  r.iy = z80ex_get_reg(cpu, regIY);
  return r;
}

void WriteRegisters(Z80EX_CONTEXT* cpu, const Registers& r) {
  z80ex_set_reg(cpu, regAF, r.af);
  z80ex_set_reg(cpu, regBC, r.bc);
  z80ex_set_reg(cpu, regDE, r.de);
  z80ex_set_reg(cpu, regHL, r.hl);
  z80ex_set_reg(cpu, regIX, r.ix);
  z80ex_set_reg(cpu, regIY, r.iy);
}
// The data bus gives $FF during an interrupt acknowledge.
Z80EX_BYTE IntRead(Z80EX_CONTEXT*, void*) { return 0xFF; }

Z80EX_BYTE MemRead(Z80EX_CONTEXT*, Z80EX_WORD address, int m1, void* self) {
  // m1 marks an opcode fetch; the count feeds the MSX wait states in MsxClock and CallResult::m1.
  if (m1) static_cast<Z80Machine*>(self)->CountM1();
  return static_cast<Z80Machine*>(self)->CpuRead(address);
}

void MemWrite(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* self) {
  static_cast<Z80Machine*>(self)->CpuWrite(address, value);
}

}  // namespace

void Z80Machine::CpuWrite(uint16_t address, uint8_t value) {
  if (!Writable(address)) {
    badWrites_.push_back(address);
    return;  // ROM and foreign RAM stay untouched
  }
  memory_[address] = value;
}

Z80Machine::Z80Machine() {
  cpu_ = z80ex_create(MemRead, this, MemWrite, this, PortRead, this, PortWrite, this, IntRead,
                      nullptr);
  memory_[kChput] = 0xC9;           // RET: the stub records A when it is reached
  memory_[kReturnSentinel] = 0x76;  // HALT, never executed: the run stops here
}

Z80Machine::~Z80Machine() { z80ex_destroy(Cpu(cpu_)); }

void Z80Machine::Load(uint16_t address, const std::vector<uint8_t>& bytes) {
  // The address wraps past $FFFF to 0, and Writable is not consulted.
  for (size_t i = 0; i < bytes.size(); ++i) memory_[(address + i) & 0xFFFF] = bytes[i];
}

uint16_t Z80Machine::PeekWord(uint16_t address) const {
  // Little-endian, and the high byte wraps: a word at $FFFF takes its high byte from $0000.
  return memory_[address] | (memory_[(address + 1) & 0xFFFF] << 8);
}

void Z80Machine::PokeWord(uint16_t address, uint16_t value) {
  memory_[address] = value & 0xFF;
  memory_[(address + 1) & 0xFFFF] = value >> 8;
}

uint32_t Z80Machine::PeekLong(uint16_t address) const {
  // The low word comes first; address + 2 wraps when it is passed as uint16_t.
  return PeekWord(address) | (uint32_t{PeekWord(address + 2)} << 16);
}

void Z80Machine::PokeLong(uint16_t address, uint32_t value) {
  PokeWord(address, value & 0xFFFF);
  PokeWord(address + 2, value >> 16);
}

void Z80Machine::PokeText(uint16_t address, const std::string& text) {
  // A text of n bytes takes n + 1, since the 0 terminator follows it.
  for (size_t i = 0; i < text.size(); ++i) memory_[(address + i) & 0xFFFF] = text[i];
  memory_[(address + text.size()) & 0xFFFF] = 0;
}

std::string Z80Machine::PeekText(uint16_t address, size_t limit) const {
  std::string text;
  for (size_t i = 0; i < limit; ++i) {
    uint8_t c = memory_[(address + i) & 0xFFFF];
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

void Z80Machine::Chput(char c) {
  printed_.push_back(c);
  // CR resets the column to 1, and each byte of 32 or more advances it, going from 40 back to 1.
  // Other control bytes such as LF leave it as it is.
  uint8_t& column = memory_[kCsrx];  // 1-based, a 40-column screen
  if (c == 13) {
    column = 1;
  } else if (static_cast<uint8_t>(c) >= 32) {
    column = column >= 40 ? 1 : column + 1;
  }
}

void Z80Machine::SetTrap(uint16_t address, TrapHandler handler) {
  memory_[address] = 0xC9;  // RET: the handler runs, then the caller resumes
  traps_[address] = std::move(handler);
}

bool Z80Machine::Writable(uint16_t address) const {
  // $D000 to $D7FF, the page below kStackTop, where the sentinel return address is pushed.
  if (address >= 0xD000 && address < kStackTop) return true;  // stack
  if (address >= kLibraryRamFirst && address <= kLibraryRamLast) return true;
  for (const auto& [first, last] : extraWritable_) {
    if (address >= first && address <= last) return true;
  }
  return false;
}

CallResult Z80Machine::Call(uint16_t address, const Registers& in, uint64_t tstateLimit) {
  Z80EX_CONTEXT* cpu = Cpu(cpu_);
  // The reset clears CPU state left over from an earlier call.
  z80ex_reset(cpu);
  badWrites_.clear();
  // The sentinel goes at $D7FE, so its RET leaves PC $0010 and SP $D800, which is the exit test
  // below.
  uint16_t sp = kStackTop - 2;
  PokeWord(sp, kReturnSentinel);
  z80ex_set_reg(cpu, regSP, sp);
  z80ex_set_reg(cpu, regPC, address);
  WriteRegisters(cpu, in);
  z80ex_set_reg(cpu, regIFF1, interruptsEnabledAtCall ? 1 : 0);
  z80ex_set_reg(cpu, regIFF2, interruptsEnabledAtCall ? 1 : 0);
  CallResult result;
  uint64_t m1Before = m1_;
  while (result.tstates < tstateLimit) {
    uint16_t pc = z80ex_get_reg(cpu, regPC);
    // An op type of 0 means the last step ended an instruction rather than a prefix, so these
    // checks run only on instruction boundaries.
    if (z80ex_last_op_type(cpu) == 0) {
      if (onInterruptsOpen && (z80ex_get_reg(cpu, regIFF1) || pc < kLibraryOrigin)) onInterruptsOpen(pc);
      // Requiring SP == kStackTop keeps a pass through $0010 at another stack depth from counting
      // as the return.
      if (pc == kReturnSentinel && z80ex_get_reg(cpu, regSP) == kStackTop) {
        result.returned = true;
        break;
      }
      // The character is logged before any trap, and the RET placed at kChput then returns to the
      // caller.
      if (pc == kChput) Chput(static_cast<char>(z80ex_get_reg(cpu, regAF) >> 8));
      // The handler works on a copy of the registers, which is written back, and the RET set by
      // SetTrap then runs.
      if (auto trap = traps_.find(pc); trap != traps_.end()) {
        Registers regs = ReadRegisters(cpu);
        trap->second(*this, regs);
        WriteRegisters(cpu, regs);
        // The flag is cleared so that the next Call does not stop at once.
        if (endRun_) {
          endRun_ = false;
          result.returned = true;
          break;
        }
      }
    }
    if (onInterrupt && z80ex_last_op_type(cpu) == 0 && z80ex_int_possible(cpu)) onInterrupt();
    // z80ex_step runs one instruction, or one prefix of one, and returns its T-states.
    int t = z80ex_step(cpu);
    result.tstates += t;
    elapsed_ += t;
    if (profile_) {
      (*profile_)[pc] += t;
      // The second half of a vector longer than 64 K counts the steps taken at each address.
      if (profile_->size() > 0x10000) ++(*profile_)[0x10000 + pc];
    }
  }
  result.regs = ReadRegisters(cpu);
  result.m1 = m1_ - m1Before;
  return result;
}

// Each opcode fetch adds one wait state, and z80ex_op_tstate adds the T-states already spent
// inside the instruction now running.
uint64_t Z80Machine::MsxClock() const { return elapsed_ + m1_ + z80ex_op_tstate(Cpu(cpu_)); }

}  // namespace runtime_bench
