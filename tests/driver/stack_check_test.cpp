// The stack's top against the declared variables: each array and STRING is
// taken with the whole room its Dim gave it.
#include "driver/stack_check.h"

#include <gtest/gtest.h>

#include "core/compiler_state.h"
#include "core/dim.h"

using namespace core;

namespace {

class StackCheck : public CompilerStateTest {
 protected:
  void SetUp() override {
    CompilerStateTest::SetUp();
    saved_ = {g_stackAddress, g_musicPlayerImported, g_effectPlayerImported, g_songCount};
    g_musicPlayerImported = g_effectPlayerImported = false;
    g_songCount = 0;
  }
  void TearDown() override {
    g_stackAddress = saved_.stack;
    g_musicPlayerImported = saved_.music;
    g_effectPlayerImported = saved_.effects;
    g_songCount = saved_.songs;
  }
  struct Saved {
    int stack;
    bool music, effects;
    int songs;
  } saved_{};
};

TEST_F(StackCheck, AVariableIsReachedAcrossItsWholeRoom) {
  const struct {
    int lengthAtDim;  // the string length when the Dim is compiled; 7 after it
    const char16_t* dim;
    int stack;
    const char16_t* warning;
  } cases[] = {
      // 256 bytes at $8000-$80FF, though the length is 7 now.
      {255, u"_*dim*_ S _*as*_ STRING", 0x8150,
       u"the stack's top $8150 lies 80 bytes above S ($8000-$80FF), which the stack overwrites"},
      {31, u"_*dim*_ A(4) _*as*_ STRING", 0x8170,
       u"the stack's top $8170 lies 240 bytes above A ($8000-$807F), which the stack overwrites"},
      // Ten by twenty INTs: 400 bytes.
      {7, u"_*dim*_ M(10,20) _*as*_ INT", 0x8280,
       u"the stack's top $8280 lies 240 bytes above M ($8000-$818F), which the stack overwrites"},
      {7, u"_*dim*_ M(10,20) _*as*_ INT", 0x8100, u"the stack's top $8100 lies inside M ($8000-$818F)"},
      {7, u"_*dim*_ M(10,20) _*as*_ INT", 0x8290, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::NarrowToBytes(c.dim) + " " + std::to_string(c.stack));
    CompilerStateTest::SetUp();  // a fresh variable table; the stack is put back after the test
    g_maxStringLength = c.lengthAtDim;
    CompileDimStatement(c.dim);
    ASSERT_FALSE(g_compileErrorFlag);
    g_maxStringLength = 7;
    g_stackAddress = c.stack;
    String warning = driver::StackPlacementWarning();
    if (*c.warning) {
      EXPECT_TRUE(StartsWith(warning, c.warning)) << platform::NarrowToBytes(warning);
    } else {
      EXPECT_EQ(warning, u"");
    }
  }
}

}  // namespace
