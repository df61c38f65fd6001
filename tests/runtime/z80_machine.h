// A 64 KB Z80 machine on z80ex for running runtime-library routines one call
// at a time: registers in, run to the return with a T-state limit, registers,
// memory and T-states out. The MSX BIOS entry CHPUT ($00A2) is a stub that
// records the characters printed and keeps the cursor column CSRX.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace runtime_bench {

struct Registers {
  uint16_t af = 0, bc = 0, de = 0, hl = 0, ix = 0, iy = 0;
  uint8_t A() const { return af >> 8; }
  uint8_t F() const { return af & 0xFF; }
  bool Carry() const { return (af & 0x01) != 0; }
  bool Zero() const { return (af & 0x40) != 0; }
};

struct CallResult {
  bool returned = false;  // false: the T-state limit ran out (a hang)
  uint64_t tstates = 0;
  uint64_t m1 = 0;  // opcode fetches: an MSX adds one wait state to each
  Registers regs;
};

class Z80Machine {
 public:
  static constexpr uint16_t kStackTop = 0xD800;
  static constexpr uint16_t kReturnSentinel = 0x0010;
  static constexpr uint16_t kChput = 0x00A2;
  static constexpr uint16_t kCsrx = 0xF3DD;  // cursor column the CHPUT stub keeps

  Z80Machine();
  ~Z80Machine();
  Z80Machine(const Z80Machine&) = delete;
  Z80Machine& operator=(const Z80Machine&) = delete;

  void Load(uint16_t address, const std::vector<uint8_t>& bytes);
  uint8_t Peek(uint16_t address) const { return memory_[address]; }
  void Poke(uint16_t address, uint8_t value) { memory_[address] = value; }
  uint16_t PeekWord(uint16_t address) const;
  void PokeWord(uint16_t address, uint16_t value);
  uint32_t PeekLong(uint16_t address) const;
  void PokeLong(uint16_t address, uint32_t value);
  void PokeText(uint16_t address, const std::string& text);  // with its 0 byte
  std::string PeekText(uint16_t address, size_t limit = 256) const;

  // Calls the routine at address with the given registers (SP = kStackTop),
  // interrupts disabled, or enabled as a program has them when
  // interruptsEnabledAtCall is set.
  bool interruptsEnabledAtCall = false;
  CallResult Call(uint16_t address, const Registers& in, uint64_t tstateLimit = 2000000);

  // Writes outside these ranges (inclusive) during a call are recorded in
  // BadWrites(). The stack page and the library's RAM are always allowed.
  void AllowWrites(uint16_t first, uint16_t last) { extraWritable_.push_back({first, last}); }
  void ClearAllowedWrites() { extraWritable_.clear(); }
  const std::vector<uint16_t>& BadWrites() const { return badWrites_; }

  // When set, every instruction's T-states are added at its address; a
  // vector of 2 x 64 K entries also counts its runs, from entry $10000 on.
  void SetProfile(std::vector<uint64_t>* tstatesByAddress) { profile_ = tstatesByAddress; }

  // Devices of the tests: I/O ports go to these handlers (reads give $FF and
  // writes vanish without one). A trap runs its handler when the CPU reaches
  // the address and then returns as from a RET, so a BIOS or BDOS entry can be
  // modelled on the host; the handler may change the registers.
  using PortOutHandler = std::function<void(uint16_t port, uint8_t value)>;
  using PortInHandler = std::function<uint8_t(uint16_t port)>;
  using TrapHandler = std::function<void(Z80Machine& machine, Registers& regs)>;
  void OnPortOut(PortOutHandler handler) { portOut_ = std::move(handler); }
  void OnPortIn(PortInHandler handler) { portIn_ = std::move(handler); }
  void SetTrap(uint16_t address, TrapHandler handler);
  // Called by a trap handler: the run ends there, as a return would end it
  // (for programs that end in a loop of their own).
  void EndRun() { endRun_ = true; }
  // Called before each instruction where the CPU could take an interrupt,
  // so that a test can act as an interrupt handler would there (or look at
  // the machine's state then).
  std::function<void()> onInterrupt;
  // Called before each instruction run with interrupts enabled (the one
  // right after an EI too), and at each address below the library (a BIOS
  // entry, which may enable them, or the return to the caller): where a
  // test can hold the machine to a rule for all the places an interrupt
  // could come, taken or not.
  std::function<void(uint16_t pc)> onInterruptsOpen;
  uint8_t PortIn(uint16_t port) { return portIn_ ? portIn_(port) : 0xFF; }
  void PortOut(uint16_t port, uint8_t value) {
    if (portOut_) portOut_(port, value);
  }

  // Clock of the bus cycle running now (for I/O handlers): T-states since
  // the machine was made, with the MSX's wait state on every opcode fetch.
  uint64_t MsxClock() const;
  void CountM1() { ++m1_; }

  const std::string& Printed() const { return printed_; }
  void ClearPrinted() { printed_.clear(); }

  // Where the library's code starts (below: the BIOS's entries).
  static constexpr uint16_t kLibraryOrigin = 0x4000;
  // Library RAM (the free gap of the generated program's memory map).
  static constexpr uint16_t kLibraryRamFirst = 0xC798;
  static constexpr uint16_t kLibraryRamLast = 0xC7FF;

  // Bus access of the CPU emulator.
  uint8_t CpuRead(uint16_t address) const { return memory_[address]; }
  void CpuWrite(uint16_t address, uint8_t value);

 private:
  bool Writable(uint16_t address) const;
  void Chput(char c);

  std::array<uint8_t, 65536> memory_{};
  void* cpu_ = nullptr;
  std::vector<std::pair<uint16_t, uint16_t>> extraWritable_;
  std::vector<uint16_t> badWrites_;
  std::string printed_;
  std::vector<uint64_t>* profile_ = nullptr;
  PortOutHandler portOut_;
  PortInHandler portIn_;
  std::map<uint16_t, TrapHandler> traps_;
  bool endRun_ = false;
  uint64_t m1_ = 0;       // opcode fetches since the machine was made
  uint64_t elapsed_ = 0;  // T-states of the instructions done
};

}  // namespace runtime_bench
