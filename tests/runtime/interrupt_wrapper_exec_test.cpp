// The wrapper of a user interrupt routine on the Z80: whatever the routine
// computes (integers, floats, strings, a READ), every fixed RAM cell of the
// runtime is as it was when the wrapper returns, and the routine's results
// are right. Prints what the wrapper costs per interrupt.
#include <cstdio>

#include "core/interrupt_routines.h"
#include "core/language_tables.h"
#include "expr/entry_points.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

class InterruptWrapperTest : public GeneratedCodeTest {
 protected:
  // The page: a call of the wrapper, the routine at Tick (its statements,
  // then RETURN) and the wrapper after the body.
  bool LoadRoutine(const std::vector<String>& statements, bool wrapped) {
    std::vector<String> lines = {u"LAB_Tick" + String(1, core::kLabelEndChar)};
    std::vector<String> code = {u"LAB_Tick:"};
    for (const String& s : statements) {
      lines.push_back(s);
      code.push_back(expr::CompileAssignment(s));
    }
    lines.push_back(u"_*return*_");
    code.push_back(u"ret");
    core::ResetInterruptRoutines();
    core::g_currentPage = 0;
    core::g_labelMode = 1;
    core::InterruptWrapperPlace place = core::RegisterInterruptRoutine(0, u"Tick");
    EXPECT_EQ(place.fixupLabel, u"Tick__INTERRUPT");
    String wrappers = core::InterruptWrappersAfterBody(lines, code);
    String body;
    for (const String& c : code) body += c + u"\r\n";
    String entry = wrapped ? u"call LAB_Tick__INTERRUPT\r\nret\r\n" : u"call LAB_Tick\r\nret\r\n";
    if (!Load(entry + body + wrappers)) return false;
    M().AllowWrites(0xC040, 0xCA17);
    M().AllowWrites(0xF6C8, 0xF6C9);
    return true;
  }

  // Every fixed cell gets a pattern of its own.
  void FillFixedRam() {
    for (int a = 0xC040; a < 0xCA18; ++a) M().Poke(static_cast<uint16_t>(a), static_cast<uint8_t>(a * 7 + 3));
    M().PokeWord(0xF6C8, 0x1234);
  }

  // The random generator's state ($C7B0-$C7B3) is the program's: RND in a
  // routine goes on from where it is.
  int ChangedFixedCell() {
    for (int a = 0xC040; a < 0xCA18; ++a)
      if ((a < 0xC7B0 || a >= 0xC7B4) && M().Peek(static_cast<uint16_t>(a)) != static_cast<uint8_t>(a * 7 + 3)) return a;
    return M().PeekWord(0xF6C8) == 0x1234 ? -1 : 0xF6C8;
  }
};

struct RoutineCase {
  const char* name;
  std::vector<String> statements;
};

TEST_F(InterruptWrapperTest, FixedRamIsAsItWasAndResultsAreRight) {
  const RoutineCase cases[] = {
      {"plain", {u"I=J+1"}},
      {"integer", {u"I=J*7+K*11"}},
      {"float", {u"X=Y*3+Y"}},
      {"string", {u"S=T+\"Z\""}},
      {"mixed", {u"I=J*7+K*11", u"X=Y*3+Y", u"S=T+\"Z\"", u"U=STR(I)"}},
  };
  for (const RoutineCase& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t cost[2] = {0, 0};
    for (bool wrapped : {false, true}) {
      SetUp();
      ASSERT_TRUE(LoadRoutine(c.statements, wrapped));
      FillFixedRam();
      M().PokeWord(AddressOf("J"), 3);
      M().PokeWord(AddressOf("K"), 4);
      PokeFloat(AddressOf("Y"), 0.5f);
      M().Poke(AddressOf("T"), 'X');
      M().Poke(AddressOf("T") + 1, 'Y');
      M().Poke(AddressOf("T") + 2, 0);
      CallResult result = M().Call(kOrigin, Registers{}, 5000000);
      ASSERT_TRUE(result.returned);
      EXPECT_TRUE(M().BadWrites().empty()) << std::hex << M().BadWrites().front();
      cost[wrapped] = result.tstates;
      if (!wrapped) continue;
      EXPECT_EQ(ChangedFixedCell(), -1) << "a fixed cell changed";
      if (c.statements[0] == u"I=J*7+K*11") { EXPECT_EQ(M().PeekWord(AddressOf("I")), 65); }
      if (c.statements[0] == u"I=J+1") { EXPECT_EQ(M().PeekWord(AddressOf("I")), 4); }
      if (c.statements[0] == u"X=Y*3+Y") { EXPECT_EQ(PeekFloat(AddressOf("X")), 2.0f); }
      if (c.statements[0] == u"S=T+\"Z\"") {
        EXPECT_EQ(M().Peek(AddressOf("S") + 2), 'Z');
        EXPECT_EQ(M().Peek(AddressOf("S") + 3), 0);
      }
    }
    std::printf("interrupt wrapper %-8s %5llu T-states per interrupt (routine %llu)\n", c.name,
                static_cast<unsigned long long>(cost[1] - cost[0]), static_cast<unsigned long long>(cost[0]));
  }
}

// What a routine names decides what is saved: a plain assignment nothing,
// an integer product its scratch words, a float call the float cells and
// the float routines' work area, a READ the DATA pointer.
TEST(InterruptFootprint, RangesOfTheNamedCellsAndCalledRoutines) {
  using Ranges = std::vector<std::pair<int, int>>;
  EXPECT_EQ(core::FixedMemoryTouched(u"ld hl,(var_J)\r\ninc hl\r\nld (var_I),hl\r\n"), Ranges{});
  EXPECT_EQ(core::FixedMemoryTouched(u"ld ($C648),hl\r\nld hl,($C64A)\r\ncall DE_Times_BC\r\n"),
            (Ranges{{0xC648, 0xC64C}}));
  EXPECT_EQ(core::FixedMemoryTouched(u"call f32mul\r\n"), (Ranges{{0xC678, 0xC690}, {0xC798, 0xC7B0}}));
  EXPECT_EQ(core::FixedMemoryTouched(u"call f32toa\r\n"),
            (Ranges{{0xC678, 0xC690}, {0xC798, 0xC7B0}, {0xC7B4, 0xC800}}));
  EXPECT_EQ(core::FixedMemoryTouched(u"ld hl,($f6c8)\r\nld a,(51716)\r\n"), (Ranges{{0xCA00, 0xCA18}, {0xF6C8, 0xF6CA}}));
  EXPECT_EQ(core::FixedMemoryTouched(u"defb 200,201\r\ndefw 51000\r\njp LAB_Done\r\ncall label_3\r\n"), Ranges{});
}

}  // namespace
}  // namespace runtime_bench
