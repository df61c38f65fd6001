#include "asm/optimiser.h"

#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "platform/text.h"

#include <vector>

using namespace assembler;

namespace {

String Join(std::initializer_list<const char16_t*> lines) {
  String out;
  for (const char16_t* line : lines) out += String(line) + u"\r\n";
  return out;
}

String Gone(const char16_t* line) { return String(u"; ") + line + u"  <--- optimized code"; }

// A copy into a temporary buffer that is copied out at once goes only where
// neither the buffer nor HL (left at the source instead) is looked at again
// before each is loaded anew.
TEST(Optimiser, CopyThroughATemporaryStringThatNoOneReadsAgain) {
  const std::initializer_list<const char16_t*> head = {u"ld de,$C040", u"ld bc,10", u"ldir", u"ld hl,$C040",
                                                       u"ld de,$C140", u"ld bc,16", u"ldir"};
  struct Case {
    std::vector<const char16_t*> tail;
    bool optimised;
  } cases[] = {
      {{u"ld hl,var_S", u"ld de,$C040", u"ld bc,16", u"ldir", u"nop"}, true},
      {{u"; a comment", u"ld hl,var_S", u"ld de,$C040", u"ld bc,16", u"ldir"}, true},
      {{u"ld hl,$C040", u"ld de,var_T", u"ld bc,16", u"ldir", u"nop"}, false},   // the buffer is read
      {{u"ld a,(hl)", u"ld hl,var_S", u"ld de,$C040", u"ld bc,16", u"ldir"}, false},  // HL is read
      {{u"call x", u"ld hl,var_S", u"ld de,$C040", u"ld bc,16", u"ldir"}, false},
      {{u"Call x", u"ld hl,var_S", u"ld de,$C040", u"ld bc,16", u"ldir"}, false},
      {{u"LD A,(HL)", u"ld hl,var_S", u"ld de,$C040", u"ld bc,16", u"ldir"}, false},
      {{u"ld hl,var_S", u"ld a,($c040)", u"ld de,$C040", u"ld bc,16", u"ldir"}, false},
      {{u"label:", u"ld hl,var_S", u"ld de,$C040", u"ld bc,16", u"ldir"}, false},
      {{u"ld hl,var_S", u"ld de,$C040", u"ld (hl),a", u"nop", u"nop"}, false},    // not a copy into it
      {{u"nop", u"nop", u"nop", u"nop", u"nop"}, false},                            // still there at the end
  };
  for (const Case& c : cases) {
    String in, tail;
    for (const char16_t* line : head) in += String(line) + u"\r\n";
    for (const char16_t* line : c.tail) tail += String(line) + u"\r\n";
    in += tail;
    String expected = in + u"\r\n";
    if (c.optimised) {
      expected.clear();
      int n = 0;
      for (const char16_t* line : head) expected += (n++ < 4 ? Gone(line) : String(line)) + u"\r\n";
      expected += tail + u"\r\n";
    }
    EXPECT_EQ(OptimiseAssembly(in), expected) << platform::NarrowToBytes(tail);
  }
  // Not followed by a copy out: the buffer's string stays.
  String in = Join({u"ld de,$C040", u"ld bc,10", u"ldir", u"ld hl,$C040", u"call x", u"nop", u"nop", u"nop"});
  EXPECT_EQ(OptimiseAssembly(in), in + u"\r\n");
}

TEST(Optimiser, CopyFromTheWorkBuffer) {
  String in = Join({u"ld de,$C140", u"ld hl,$C690", u"ld bc,255", u"ldir", u"ld hl,$C140", u"ld de,$C040",
                    u"ld bc,16", u"ldir", u"ld hl,var_S", u"ld de,$C140", u"ld bc,16", u"ldir"});
  EXPECT_EQ(OptimiseAssembly(in),
            Join({Gone(u"ld de,$C140").c_str(), Gone(u"ld hl,$C690").c_str(), Gone(u"ld bc,255").c_str(),
                  Gone(u"ldir").c_str(), u"ld hl,$C690", u"ld de,$C040", u"ld bc,16", u"ldir", u"ld hl,var_S",
                  u"ld de,$C140", u"ld bc,16", u"ldir", u""}));
  String kept = Join({u"ld de,$C140", u"ld hl,$C690", u"ld bc,255", u"ldir", u"ld hl,$C140", u"nop"});
  EXPECT_EQ(OptimiseAssembly(kept), kept + u"\r\n");
}

// The value stays in the register, so the load goes; the store stays for any
// later read of the cell.
TEST(Optimiser, StoreAndLoadOfAScratchCell) {
  struct Case {
    const char16_t* first;
    const char16_t* second;
    bool optimised;
  } cases[] = {
      {u"ld ($C678),hl", u"ld hl,($C678)", true},
      {u"  ld ($C640),a", u"ld a,($C640)", true},
      {u"ld ($C678),hl", u"ld hl,($C640)", false},
      {u"ld ($c678),hl", u"ld hl,($c678)", false},
      {u"ld ($C679),a", u"ld a,($C679)", false},
  };
  for (const Case& c : cases) {
    String in = Join({c.first, c.second, u"a", u"b", u"c"});
    String expected = c.optimised ? Join({c.first, Gone(c.second).c_str(), u"a", u"b", u"c", u""}) : in + u"\r\n";
    EXPECT_EQ(OptimiseAssembly(in), expected) << core::Trim(c.first).size();
  }
}

TEST(Optimiser, CancelPreviousLine) {
  String in = Join({u"ld a,1", u"; canc previous", u"x", u"y", u"z", u"ld b,2", u"; canc previous"});
  EXPECT_EQ(OptimiseAssembly(in),
            Join({Gone(u"ld a,1").c_str(), u"; canc previous", u"x", u"y", u"z", u"ld b,2", u"; canc previous", u""}));
}

// The marks of source lines between two statements change nothing.
TEST(Optimiser, MarksOfSourceLinesAreNotSeen) {
  String in = Join({u";@@LINE 3", u"ld ($C678),hl", u";@@LINE 4", u"ld hl,($C678)", u"a", u"b", u"c"});
  // The store stays (a later read of the cell may see it); the load goes.
  EXPECT_EQ(OptimiseAssembly(in), Join({u";@@LINE 3", u"ld ($C678),hl", u";@@LINE 4",
                                        Gone(u"ld hl,($C678)").c_str(), u"a", u"b", u"c", u""}));
}

TEST(Optimiser, ShortTextOnlyGetsLineEnds) {
  EXPECT_EQ(OptimiseAssembly(u"a\r\nb\r\nc\r\nd"), u"a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(OptimiseAssembly(u"a\r\nb\r\nc\r\n"), u"a\r\nb\r\nc\r\n\r\n");
}

}  // namespace
