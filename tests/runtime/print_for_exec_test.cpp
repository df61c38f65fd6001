// PRINT and FOR/NEXT code as the statement compilers write it, run on the Z80
// against the real library: the characters that reach CHPUT, and how often a
// loop body runs.
#include "expr/entry_points.h"
#include "statements/for_next.h"
#include "statements/print.h"
#include "statements/statement_state.h"
#include "tests/runtime/generated_code.h"

namespace runtime_bench {
namespace {

// Runs the statement compilers' output on the emulated Z80 against the full library, then checks
// the characters PRINT sends to CHPUT and how many times a FOR body runs. Compile hands each line
// to the PRINT, FOR or NEXT compiler by its marker prefix, or else to the assignment compiler, and
// joins the generated code. RunPrinted loads that code, puts the cursor at column 1, runs it and
// returns the captured text. The loop test resets the compiler and the statement globals before
// each case, so cases share no variables or loop state.
class StatementRun : public GeneratedCodeTest {
 protected:
  void SetUp() override {
    GeneratedCodeTest::SetUp();
    statements::InitStatementGlobals();
  }
  // Each line is a PRINT, FOR or NEXT statement or an assignment.
  static String Compile(std::initializer_list<const char16_t*> lines) {
    String code;
    for (const char16_t* line : lines) {
      String text(line);
      if (core::StartsWith(text, u"_*print*_")) code += statements::CompilePrintStatement(text);
      else if (core::StartsWith(text, u"_*for*_")) code += statements::CompileForStatement(text);
      else if (core::StartsWith(text, u"_*next*_")) code += statements::CompileNextStatement(text);
      else code += expr::CompileAssignment(text);
      // The flag is tested after each line, so a failure names the line just compiled.
      if (core::g_compileErrorFlag) ADD_FAILURE() << "error at " << platform::NarrowToBytes(text);
    }
    return code;
  }
  std::string RunPrinted(const String& code) {
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(core::g_consoleText.text);
    // When the load fails nothing runs, and the empty text makes the caller's comparison fail.
    if (!Load(code)) return std::string();
    // Column 1 fixes the tab zones: in the first test, -7 and 2.5 fill columns 1 to 5, and the
    // comma's tab from column 6 to column 15 gives the nine blanks expected.
    M().Poke(Z80Machine::kCsrx, 1);
    Run();
    return M().Printed();
  }
};

TEST_F(StatementRun, PrintWritesNumbersTextsAndSeparators) {
  String code = Compile({u"I=-7", u"X=2.5", u"S=\"HI\"", u"A=200", u"_*print*_ I;", u"_*print*_ X,",
                         u"_*print*_ S", u"_*print*_ A;", u"_*print*_ \"HELLO\";", u"_*print*_ 42",
                         u"_*print*_ I+1", u"_*print*_ X*2"});
  // A semicolon keeps the next item on the line, a statement with no separator ends with CR LF,
  // and numbers are printed with no leading blank.
  EXPECT_EQ(RunPrinted(code), "-72.5" + std::string(9, ' ') + "HI\r\n200HELLO42\r\n-6\r\n5\r\n");
}

TEST_F(StatementRun, ForLoopsRunTheirBodyTheRightNumberOfTimes) {
  struct Case {
    const char16_t* setup;
    const char16_t* forLine;
    int runs;
  };
  // Expected runs count from the start value until the limit is passed, with at least one run: 1
  // to 10 step 3 runs at 1, 4, 7 and 10, and 10 to 1 still runs once.
  const Case cases[] = {
      {u"J=0", u"_*for*_ I=1 _*to*_ 10", 10},
      {u"J=0", u"_*for*_ I=1 _*to*_ 10 _*step*_ 3", 4},
      {u"J=0", u"_*for*_ I=5 _*to*_ -5 _*step*_ -5", 3},
      {u"J=0", u"_*for*_ I=-300 _*to*_ 300 _*step*_ 100", 7},
      {u"J=0", u"_*for*_ I=10 _*to*_ 1", 1},
      {u"J=4", u"_*for*_ I=1 _*to*_ J-1", 3},
      {u"J=3", u"_*for*_ I=-1 _*to*_ J", 5},
      {u"C=7", u"_*for*_ I=9 _*to*_ C _*step*_ -1", 3},
      {u"J=0", u"_*for*_ A=10 _*to*_ 1 _*step*_ -2", 5},
      {u"C=20", u"_*for*_ A=0 _*to*_ C _*step*_ 5", 5},
      {u"J=0", u"_*for*_ X=0 _*to*_ 1 _*step*_ 0.25", 5},
      {u"Y=-1", u"_*for*_ X=1 _*to*_ Y _*step*_ -0.5", 5},
      {u"J=0", u"_*for*_ I=1 _*to*_ 3 _*step*_ +1", 3},
      {u"J=0", u"_*for*_ A=1 _*to*_ 3 _*step*_ +1", 3},
      {u"J=0", u"_*for*_ X=1 _*to*_ 3 _*step*_ +1", 3},
      // Loops that reach the limit of their type end when the next value would leave it.
      {u"J=0", u"_*for*_ A=250 _*to*_ 255", 6},
      {u"J=0", u"_*for*_ A=5 _*to*_ 1 _*step*_ -2", 3},
      {u"J=0", u"_*for*_ A=250 _*to*_ 254 _*step*_ 3", 2},
      {u"J=0", u"_*for*_ A=5 _*to*_ 0 _*step*_ -1", 6},
      {u"J=0", u"_*for*_ A=0 _*to*_ 255 _*step*_ 200", 2},
      {u"J=0", u"_*for*_ A=255 _*to*_ 0 _*step*_ -200", 2},
      {u"J=0", u"_*for*_ I=32760 _*to*_ 32767", 8},
      {u"J=0", u"_*for*_ I=-32765 _*to*_ -32768 _*step*_ -1", 4},
      {u"J=0", u"_*for*_ I=32000 _*to*_ 32767 _*step*_ 500", 2},
      {u"C=255", u"_*for*_ A=253 _*to*_ C", 3},
  };
  for (const Case& c : cases) {
    ResetCompiler(15);
    statements::InitStatementGlobals();
    // K counts the body's runs, and the setup line gives a limit variable (J, C or Y) its value.
    String code = Compile({c.setup, u"K=0", c.forLine, u"K=K+1", u"_*next*_"});
    ASSERT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(c.forLine);
    ASSERT_TRUE(Load(code));
    Run();
    EXPECT_EQ(static_cast<int16_t>(M().PeekWord(AddressOf("K"))), c.runs)
        << platform::NarrowToBytes(c.forLine);
  }
}

TEST_F(StatementRun, PrintTrimsItemsAndPrintsLongTextsWhole) {
  String code = Compile({u"A=7", u"S=\"ABC\"", u"_*print*_ A ;", u"_*print*_ \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"",
                         u"_*print*_ S+\" AND MORE TEXT THAN FITS\"", u"_*print*_ 123456789012345678"});
  EXPECT_EQ(RunPrinted(code),
            "7ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nABC AND MORE TEXT THAN FITS\r\n123456789012345678\r\n");
}

TEST_F(StatementRun, NestedLoopsPrintTheirCounters) {
  String code = Compile({u"_*for*_ I=1 _*to*_ 3", u"_*for*_ A=1 _*to*_ 2", u"_*print*_ I;",
                         u"_*print*_ A;", u"_*next*_ A", u"_*next*_ I"});
  // The inner A loop restarts for each I, so the pairs 11 12 21 22 31 32 come out with nothing
  // between them.
  EXPECT_EQ(RunPrinted(code), "111221223132");
}

}  // namespace
}  // namespace runtime_bench
