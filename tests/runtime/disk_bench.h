// The devices a disk program meets in the bench: the MSX-DOS emulation at
// $F37D and 128 KB of VRAM behind the BIOS block copies LDIRVM ($005C) and
// LDIRMV ($0059).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/runtime/msxdos_emulation.h"
#include "tests/runtime/z80_machine.h"

namespace runtime_bench {

struct DiskDevices {
  static constexpr uint16_t kLdirmv = 0x0059;
  static constexpr uint16_t kLdirvm = 0x005C;

  explicit DiskDevices(std::vector<uint8_t> image) : dos(std::move(image)), vram(0x20000, 0) {}

  void Attach(Z80Machine& m) {
    dos.Attach(m);
    m.SetTrap(kLdirvm, [this](Z80Machine& mm, Registers& r) {
      for (uint16_t i = 0; i < r.bc; ++i) vram[(r.de + i) & 0xFFFF] = mm.Peek(static_cast<uint16_t>(r.hl + i));
    });
    m.SetTrap(kLdirmv, [this](Z80Machine& mm, Registers& r) {
      for (uint16_t i = 0; i < r.bc; ++i) mm.Poke(static_cast<uint16_t>(r.de + i), vram[(r.hl + i) & 0xFFFF]);
    });
  }

  MsxDos dos;
  std::vector<uint8_t> vram;
};

}  // namespace runtime_bench
