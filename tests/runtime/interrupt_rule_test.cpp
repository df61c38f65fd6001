// The drawing tests' watch over status register 0: wherever interrupts are
// enabled, or the BIOS or the caller could enable them, register 15 must
// select status register 0. Small routines that break the rule the ways a
// drawing routine could (a reader ending in EI called while status register
// 2 is selected, as PAINT's merge test once was; a BIOS call; a return with
// it selected) must be reported there, and a window that selects 0 first
// must pass.
#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/runtime_image.h"
#include "tests/runtime/vdp_fixture.h"

namespace runtime_bench {
namespace {

constexpr uint16_t kBiosEntry = 0x0141;

const char* const kRoutines = R"(
sel2:
    di
    ld a,2
    out ($99),a
    ld a,$8F
    out ($99),a
    ret
sel0:
    xor a
    out ($99),a
    ld a,$8F
    out ($99),a
    ret
reader:
    in a,($98)
    ei
reader_ret:
    ret
case_reader:
    call sel2
    call reader
    di
    jp sel0
case_bios:
    call sel2
    call $0141
    jp sel0
case_return:
    jp sel2
case_window:
    call sel2
    call sel0
    ei
    nop
    call sel2
    jp sel0
case_msx1:
    ld a,2
    out ($99),a
    ld a,$8F
    out ($99),a
    ei
    ret
)";

class InterruptRuleTest : public VdpTest {};

TEST_F(InterruptRuleTest, ReportsInterruptsOpenWithAnotherStatusRegister) {
  RuntimeImage image = AssembleLibrary({}, kRoutines);
  ASSERT_EQ(image.error, "");
  struct Case {
    const char* routine;
    int version;        // 0: MSX1, whose video processor has one status register
    const char* first;  // the label reported first, or null
    uint16_t address;   // else the address reported first (0: none)
    long places;
  };
  const Case cases[] = {
      {"case_reader", 1, "reader_ret", 0, 2},  // the return after EI, then the caller's DI
      {"case_bios", 1, nullptr, kBiosEntry, 1},
      {"case_return", 1, nullptr, Z80Machine::kReturnSentinel, 1},
      {"case_window", 1, nullptr, 0, 0},
      {"case_msx1", 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    Screen(c.version, 5);
    M().Load(RuntimeImage::kOrigin, image.bytes);
    M().SetTrap(kBiosEntry, [](Z80Machine&, Registers&) {});
    CallResult out = M().Call(image.Address(c.routine), Registers{});
    ASSERT_TRUE(out.returned);
    EXPECT_EQ(statusOpen_, c.places);
    uint16_t want = c.first ? image.Address(c.first) : c.address;
    if (c.places > 0) {
      ASSERT_FALSE(statusOpenAt_.empty());
      EXPECT_EQ(statusOpenAt_.front(), want);
    }
    ForgetInterrupts();
  }
}

}  // namespace
}  // namespace runtime_bench
