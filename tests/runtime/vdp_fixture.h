// Fixture of the tests of the screen, VRAM and sprite routines: the runtime
// library on a Z80 whose video ports go to a modelled video processor.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/runtime/bench_fixture.h"
#include "tests/runtime/vdp_model.h"

namespace runtime_bench {

constexpr uint16_t kMsxVersion = 0x002D, kScrmod = 0xFCAF, kAcpage = 0xFAF6;
constexpr uint16_t kGrpacx = 0xFCB7, kGrpacy = 0xFCB9, kLinwrk = 0xFC18;

class VdpTest : public RuntimeTest {
 protected:
  // An MSX (version 0: MSX1) in a screen mode, its VRAM filled at random,
  // and the screen model on a copy of it.
  void Screen(int version, int mode, int page = 0, unsigned seed = 1) {
    vdp_ = std::make_unique<VdpModel>(version > 0);
    vdp_->bitmapMode = mode;
    std::mt19937 random(seed);
    for (auto& b : vdp_->vram) b = uint8_t(random());
    expected_ = vdp_->vram;
    model_ = ScreenModel{&expected_, mode, page};
    M().OnPortOut([this](uint16_t port, uint8_t value) { vdp_->Out(port, value); });
    M().OnPortIn([this](uint16_t port) { return vdp_->In(port); });
    M().interruptsEnabledAtCall = true;  // as a program calls the routines
    M().Poke(kMsxVersion, uint8_t(version));
    M().Poke(kScrmod, uint8_t(mode));
    M().Poke(kAcpage, uint8_t(page));
    // Wherever an interrupt could come, do what a handler may: read status
    // register 0 and leave the VRAM address elsewhere (one that updates
    // sprites). A routine must have the latch in order then (status register
    // 0 too: onInterruptsOpen watches it at every such place), and set its
    // address again after letting one in.
    M().onInterrupt = [this] {
      if (vdp_->latched) ++interruptsLatched_;
      vdp_->In(0x99);
      vdp_->address = 0x1B00;
      vdp_->readAhead = 0xA5;
    };
    // The BIOS's handler reads the status through port $99 as it stands: at
    // any place where interrupts are enabled, or the BIOS or the caller
    // could enable them, register 15 must select status register 0, or a
    // frame interrupt is never acknowledged and comes back for good.
    M().onInterruptsOpen = [this](uint16_t pc) {
      if (!vdp_->msx2_ || (vdp_->reg[15] & 15) == 0) return;
      if (statusOpenAt_.size() < 4) statusOpenAt_.push_back(pc);
      ++statusOpen_;
    };
  }
  // The library's label at or before address, and the distance past it.
  static std::string Place(uint16_t address) {
    if (address < Z80Machine::kLibraryOrigin) return "BIOS or caller $" + Hex(address);
    std::string name;
    uint16_t at = 0;
    for (const auto& [label, where] : FullLibrary().symbols)
      if (where <= address && where >= at) name = label, at = where;
    return name + "+" + std::to_string(address - at) + " ($" + Hex(address) + ")";
  }
  static std::string Hex(uint16_t v) {
    static const char kDigits[] = "0123456789ABCDEF";
    return {kDigits[v >> 12], kDigits[(v >> 8) & 15], kDigits[(v >> 4) & 15], kDigits[v & 15]};
  }
  // Fails where an interrupt could have come at a bad moment since the last
  // check.
  void ExpectInterruptsSafe() {
    EXPECT_EQ(interruptsLatched_, 0) << "an interrupt could come with the VDP's address half written";
    std::string places;
    for (uint16_t pc : statusOpenAt_) places += " " + Place(pc);
    EXPECT_EQ(statusOpen_, 0) << "interrupts open with a status register other than 0 selected, first at"
                              << places;
    ForgetInterrupts();
  }
  void ForgetInterrupts() {
    interruptsLatched_ = statusOpen_ = 0;
    statusOpenAt_.clear();
  }
  void TearDown() override { ExpectInterruptsSafe(); }
  void Draw(const std::string& routine, int x1, int y1, int x2, int y2, int colour, int op) {
    Registers in;
    in.ix = uint16_t(x1);
    in.iy = uint16_t(y1);
    in.de = uint16_t(x2);
    in.hl = uint16_t(y2);
    in.af = uint16_t(colour << 8);
    in.bc = uint16_t(op << 8);
    Run(routine, in, 400000000);
  }
  void Pset(int x, int y, int colour, int op) {
    Registers in;
    in.de = uint16_t(x);
    in.hl = uint16_t(y);
    in.af = uint16_t(colour << 8);
    in.bc = uint16_t(op << 8);
    Run("func_pset_new", in);
  }
  // First differing VRAM address, or -1 (the two bytes go to the log).
  int Difference() const {
    for (size_t i = 0; i < expected_.size(); ++i) {
      if (expected_[i] != vdp_->vram[i]) {
        ADD_FAILURE() << "VRAM " << i << ": " << int(vdp_->vram[i]) << ", model " << int(expected_[i]);
        return int(i);
      }
    }
    return -1;
  }
  std::unique_ptr<VdpModel> vdp_;
  std::vector<uint8_t> expected_;
  ScreenModel model_{nullptr};
  long interruptsLatched_ = 0;
  long statusOpen_ = 0;                 // places where interrupts were open with register 15 not 0
  std::vector<uint16_t> statusOpenAt_;  // the first of them
};

}  // namespace runtime_bench
