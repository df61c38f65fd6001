/*
 * Checks that CompileAssignment sends each decomposed step to the binary operation, move or
 * built-in function generator, by comparing its output with direct calls to those generators. Both
 * sides start from a zeroed label counter. It also covers element targets and their scratch
 * variable, blank handling, error cases, malformed input, step-source scanning, and
 * CompileExpressionToA/HL with their range checks and their g_exprClobbersHL flag.
 */
#include "expr/entry_points.h"

#include "core/library_files.h"
#include "decomp_fixture.h"
#include "expr/binary_operation.h"
#include "expr/builtin_functions.h"
#include "expr/move_step.h"
#include "expr/step_lines.h"
#include "expr/literals.h"

namespace {

using expr::CompileAssignment;

// The three step generators, by short names.
String Op(const String& d, const String& l, const String& op, const String& r) {
  return expr::CompileBinaryOperation(d, l, op, r);
}
String Move(const String& d, const String& s) { return expr::CompileMoveStep(d, s); }
String Call(const String& d, const String& arg, const String& name) {
  return expr::CompileBuiltinFunction(d, arg, name);
}

// The expected code is a callable rather than a text, so the generators run only after the label
// counter has been zeroed a second time.
class Assignment : public DecompTest {
 protected:
  // The code of an assignment beside the code its steps should produce,
  // both drawn with the label counter at the same start.
  template <typename Expected>
  static void ExpectCode(const String& assignment, Expected expected) {
    core::g_labelCounter = 0;
    String code = CompileAssignment(assignment);
    // Without this second reset, the expected side would number its labels after those that the
    // assignment already used.
    core::g_labelCounter = 0;
    EXPECT_EQ(code, expected()) << platform::NarrowToBytes(assignment);
    // An empty output would make a match with an equally empty expected text pass without proving
    // anything.
    EXPECT_FALSE(code.empty());
    EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(FirstError());
  }
};

TEST_F(Assignment, EachStepGoesToItsGenerator) {
  ExpectCode(u"X=A+B*C", [] { return Op(u"VARINT1", u"B", u"*", u"C") + Op(u"X", u"A", u"+", u"VARINT1"); });
  ExpectCode(u"X=T(I)", [] { return Move(u"X", u"T(I)"); });
  ExpectCode(u"X=5", [] { return Move(u"X", u"5"); });
  ExpectCode(u"X=SQR(F)", [] { return Call(u"X", u"F", u"SQR"); });
  ExpectCode(u"X=PEEK(A)+1", [] { return Call(u"VARBYT0", u"A", u"PEEK") + Op(u"X", u"VARBYT0", u"+", u"1"); });
  // The step that computes VARINT0=2+2 still runs, but SQR receives the folded literal 4.
  ExpectCode(u"X=SQR(2+2)", [] { return Op(u"VARINT0", u"2", u"+", u"2") + Call(u"X", u"4", u"SQR"); });
}

// The road of one assignment down to its lines.
TEST_F(Assignment, WorkedExampleGivesItsAssembly) {
  // B*C goes through DE_Times_BC and is parked at $C64A, then read back into de. The addition to A
  // is done inline with add hl,de.
  EXPECT_EQ(CompileAssignment(u"X=A+B*C"),
            u"ld de,(var_B)\r\nld bc,(var_C)\r\ncall DE_Times_BC\r\nld ($C64A),hl\r\n"
            u"ld hl,(var_A)\r\nld de,($C64A)\r\nadd hl,de\r\nld (var_X),hl\r\n");
  // The inline addition adds no file, so the multiply routine is the only library file.
  ASSERT_EQ(core::g_libraryFileCount, 1);
  EXPECT_EQ(core::g_libraryFiles[0], u"func\\int\\de_times_bc.z80");
}

TEST_F(Assignment, ElementTargetsTakeComputedValuesThroughTheirScratch) {
  ExpectCode(u"T(I)=B", [] { return Move(u"VARINT7", u"I") + Move(u"T(VARINT7)", u"B"); });
  ExpectCode(u"T(I)=B+1", [] {
    // A computed value goes through a scratch cell of the target's kind before the store: VARINT5
    // for T here, and VARFLO7 for the FLOAT array R below.
    return Move(u"VARINT7", u"I") + Op(u"VARINT5", u"B", u"+", u"1") + Move(u"T(VARINT7)", u"VARINT5");
  });
  ExpectCode(u"R(I)=SQR(F)", [] {
    return Move(u"VARINT7", u"I") + Call(u"VARFLO7", u"F", u"SQR") + Move(u"R(VARINT7)", u"VARFLO7");
  });
  // A written index needs no VARINT7 copy, but the computed value still passes through VARINT5.
  ExpectCode(u"T(5)=SQR(F)", [] { return Call(u"VARINT5", u"F", u"SQR") + Move(u"T(5)", u"VARINT5"); });
}

// A value waiting in a scratch cell that the element's index code uses moves
// first to the first cell of its kind that code leaves alone.
TEST_F(Assignment, AWaitingValueMovesOutOfTheIndexCodesWay) {
  // The index code writes VARINT7, so the waiting value is moved to VARINT0 before that.
  ExpectCode(u"T(I+1)=VARINT7", [] {
    return Move(u"VARINT0", u"VARINT7") + Op(u"VARINT7", u"I", u"+", u"1") + Move(u"T(VARINT7)", u"VARINT0");
  });
  // Here the index code also uses VARINT0 for A*B, so the waiting value goes to VARINT1 instead.
  ExpectCode(u"T(A*B+1)=VARINT7", [] {
    return Move(u"VARINT1", u"VARINT7") + Op(u"VARINT0", u"A", u"*", u"B") + Op(u"VARINT7", u"VARINT0", u"+", u"1") +
           Move(u"T(VARINT7)", u"VARINT1");
  });
  // VARINT0 is not touched by I+1, so the value stays where it is and no move is made.
  ExpectCode(u"T(I+1)=VARINT0", [] { return Op(u"VARINT7", u"I", u"+", u"1") + Move(u"T(VARINT7)", u"VARINT0"); });
}

TEST_F(Assignment, BlanksOutsideQuotesDoNotCount) {
  // The label counter is zeroed before each compile so that label numbers cannot make the two
  // texts differ.
  core::g_labelCounter = 0;
  String plain = CompileAssignment(u"A=B+1");
  core::g_labelCounter = 0;
  EXPECT_EQ(CompileAssignment(u"  A = B + 1 "), plain);
  // Blanks inside quotes are kept as part of the text.
  ExpectCode(u"S = \"A + B\"", [] { return Move(u"S", u"\"A + B\""); });
  ExpectCode(u"S = \"x y\" + U", [] { return Op(u"S", u"\"x y\"", u"+", u"U"); });
}

TEST_F(Assignment, UndeclaredTargetGivesNoCode) {
  EXPECT_EQ(CompileAssignment(u"Z=1"), u"");
  EXPECT_EQ(FirstError(), u"Variable not declared: Z");
}

TEST_F(Assignment, AfterAnErrorNothingMoreIsCompiled) {
  // With the error flag already set, a new assignment gives no code.
  core::g_compileErrorFlag = true;
  EXPECT_EQ(CompileAssignment(u"X=A+1"), u"");
}

TEST_F(Assignment, StepThatNoGeneratorHandlesIsATypeMismatch) {
  EXPECT_EQ(CompileAssignment(u"S=5"), u"");
  // The message names both sides and suggests STR as the conversion.
  EXPECT_EQ(FirstError(), u"Type mismatch: S is a text and 5 is a number: STR(5) makes it a text");
}

TEST_F(Assignment, MalformedTextNeverCrashes) {
  std::vector<String> inputs = {
      u"X=(",       u"X=)",        u"X=((A)",     u"X=A))",      u"X=+",          u"X=A+",
      u"X=*A",      u"X=A**B",     u"X=()",       u"X=SQR(",     u"X=SQR)",       u"X=T(",
      u"X=T()",     u"X=M(1)",     u"X=M(1,2,3)", u"X=,",        u"X=\"",         u"X=\"\"\"",
      u"X=$",       u"X=$$$",      u"X=.",        u"X=..",       u"X=-",          u"X=--A",
      u"X=A--B",    u"T(=A",       u"T()=A",      u"=A",         u"X=",           u"X==",
      u"X=A=B",     u"X=1e5",      u"X=SQR(SQR(", u"(((=1",      u"T(T(T(I)))=1", u"M(,)=1",
      u"X=\xE9\xFF", u"X=#!@",     u"X=A+(B",     u"X=GETKEY()", u"X=RND()+",     u"S=\"\"+",
      u"X=-(-(-A))", u"X=((((A+B)*(C-I))/J)^2)%3&P|Q~1",
  };
  // 110 opening parentheses, 300 multiplications, or 300 stray closing parentheses push beyond the
  // scratch and step limits.
  String deep = u"X=" + String(110, u'(') + u"A";
  String wide = u"X=A";
  for (int i = 0; i < 300; ++i) wide += u"*A";
  String closers = u"X=A" + String(300, u')');
  for (const String& extra : {deep, wide, closers}) inputs.push_back(extra);
  for (const String& text : inputs) {
    // Only the error flag is cleared between inputs; the console text is not needed here.
    core::g_compileErrorFlag = false;
    String code = CompileAssignment(text);
    EXPECT_LE(expr::g_stepCount, expr::kStepCapacity);
    // Each input must end either with an error raised or with code produced, never both silent and
    // empty.
    EXPECT_TRUE(core::g_compileErrorFlag || !code.empty()) << platform::NarrowToBytes(text);
  }
}

TEST_F(Assignment, ScanOfAStepSourceTreatsMinusAfterParenAsASign) {
  // With MinusAfterParen::IsSign, the minus after "(" is a sign, so no operator is found and the
  // whole text is the left operand.
  auto s = expr::ScanStepSource(u"SQR(-X)", expr::IsBinaryOperatorText, expr::MinusAfterParen::IsSign);
  EXPECT_EQ(s.operatorCount, 0);
  EXPECT_EQ(s.left, u"SQR(-X)");
  s = expr::ScanStepSource(u"SQR(-X)", expr::IsBinaryOperatorText);
  EXPECT_EQ(s.operatorCount, 1);
  // Operators inside quotes are not counted, so three remain, and the quoted text stays one
  // operand.
  s = expr::ScanStepSource(u"\"A+B\"+C-D*E", expr::IsArithmeticOperatorText);
  EXPECT_EQ(s.left, u"\"A+B\"");
  EXPECT_EQ(s.right, u"C");
  EXPECT_EQ(s.op, u"*");
  EXPECT_EQ(s.operatorCount, 3);
  EXPECT_TRUE(expr::IsArithmeticOperatorText(u"/"));
  EXPECT_FALSE(expr::IsArithmeticOperatorText(u"^"));
  EXPECT_FALSE(expr::IsArithmeticOperatorText(u"+-"));
}

class ExpressionInto : public DecompTest {};

TEST_F(ExpressionInto, AOfLiteralsAndVariables) {
  struct Case {
    const char16_t* expression;
    const char16_t* code;
  };
  for (const Case& c : {Case{u"65", u"ld a,65\r\n"}, Case{u"$41", u"ld a,65\r\n"},
                        Case{u"-5", u"ld a,-5\r\n"}, Case{u"P", u"ld a,(var_P)\r\n"},
                        Case{u"A", u"ld a,(var_A)\r\n"}, Case{u"VARBYT1", u"ld a,($C641)\r\n"}}) {
    // The flag is set beforehand, so the check below proves that these loads clear it.
    core::g_exprClobbersHL = true;
    EXPECT_EQ(expr::CompileExpressionToA(c.expression), c.code);
    EXPECT_FALSE(core::g_exprClobbersHL);
  }
  // A FLOAT source is cut through f32toi16 via hl, which sets the flag and adds that routine's
  // file.
  EXPECT_EQ(expr::CompileExpressionToA(u"F"), u"ld hl,var_F\r\ncall f32toi16\r\nld a,l\r\n");
  EXPECT_TRUE(core::g_exprClobbersHL);
  ASSERT_EQ(core::g_libraryFileCount, 1);
  EXPECT_EQ(core::g_libraryFiles[0], u"func\\f32\\f32toi16.z80");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ExpressionInto, HLOfLiteralsAndVariables) {
  EXPECT_EQ(expr::CompileExpressionToHL(u"300"), u"ld hl,300\r\n");
  EXPECT_EQ(expr::CompileExpressionToHL(u"$FF"), u"ld hl,255\r\n");
  // A BYTE variable is widened with h set to 0.
  EXPECT_EQ(expr::CompileExpressionToHL(u"P"), u"ld a,(var_P)\r\nld l,a\r\nld h,0\r\n");
  EXPECT_EQ(expr::CompileExpressionToHL(u"A"), u"ld hl,(var_A)\r\n");
  EXPECT_EQ(expr::CompileExpressionToHL(u"F"), u"ld hl,var_F\r\ncall f32toi16\r\n");
  EXPECT_EQ(core::g_libraryFileCount, 1);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(ExpressionInto, ExpressionsGoThroughTheirScratchVariable) {
  core::g_labelCounter = 0;
  // An expression with an operator leaves HL changed, even though its result is in A.
  String viaA = expr::CompileExpressionToA(u"A+1");
  EXPECT_TRUE(core::g_exprClobbersHL);
  String viaHL = expr::CompileExpressionToHL(u"T(I)");
  core::g_labelCounter = 0;
  // CompileExpressionToA matches an assignment into VARBYT5, and CompileExpressionToHL matches one
  // into VARINT4.
  EXPECT_EQ(viaA, CompileAssignment(u"VARBYT5=A+1"));
  EXPECT_EQ(viaHL, CompileAssignment(u"VARINT4=T(I)"));
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// Parentheses around a whole operand or side group nothing: the code is the
// code without them.
TEST_F(ExpressionInto, ParenthesesAroundTheWholeExpressionChangeNothing) {
  struct Case {
    const char16_t* with;
    const char16_t* without;
  };
  for (const Case& c : {Case{u"(P)", u"P"}, Case{u"((P))", u"P"}, Case{u"( 5 )", u"5"}, Case{u"(F)", u"F"},
                        Case{u"(T(I))", u"T(I)"}, Case{u"(-B)", u"-B"}, Case{u"(A+1)", u"A+1"}}) {
    // Both compilers are checked against each case, each starting from a zeroed label counter.
    for (auto compile : {expr::CompileExpressionToA, expr::CompileExpressionToHL}) {
      core::g_labelCounter = 0;
      String expected = compile(c.without);
      core::g_labelCounter = 0;
      EXPECT_EQ(compile(c.with), expected) << platform::NarrowToBytes(c.with);
    }
  }
  for (const Case& c : {Case{u"X=(B)", u"X=B"}, Case{u"X=((B))", u"X=B"}, Case{u"X=(T(I))", u"X=T(I)"},
                        Case{u"X=(-B)", u"X=-B"}, Case{u"S=(\"A B\")", u"S=\"A B\""},
                        Case{u"T(I)=(B)", u"T(I)=B"}, Case{u"F=(G)", u"F=G"}}) {
    core::g_labelCounter = 0;
    String expected = CompileAssignment(c.without);
    core::g_labelCounter = 0;
    EXPECT_EQ(CompileAssignment(c.with), expected) << platform::NarrowToBytes(c.with);
    EXPECT_FALSE(expected.empty());
  }
  EXPECT_FALSE(core::g_compileErrorFlag) << platform::NarrowToBytes(FirstError());
  // Parentheses that do not enclose the whole side stay groups.
  EXPECT_EQ(CompileAssignment(u"X=(B)*(C)"), CompileAssignment(u"X=B*C"));
  // Parentheses around nothing are no value.
  for (const char16_t* assignment : {u"X=()", u"X=(())", u"X=( )"}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    // The flags are cleared for each input so that FirstError reports only this input's error.
    EXPECT_EQ(CompileAssignment(assignment), u"");
    EXPECT_EQ(FirstError(), u"Syntax Error") << platform::NarrowToBytes(assignment);
  }
  core::g_compileErrorFlag = false;
  core::ConsoleClear();
  EXPECT_EQ(expr::CompileExpressionToA(u"()"), u"");
  EXPECT_EQ(FirstError(), u"Syntax Error");
}

// A written number that the register cannot hold is the line's error, not
// the assembler's.
TEST_F(ExpressionInto, WrittenNumbersBeyondTheRegisterAreOutOfRange) {
  struct Case {
    String (*compile)(const String&);
    const char16_t* expression;
    const char16_t* message;
  };
  // The limit is 255 for A and 65535 for HL. A hex number and a parenthesised number are checked
  // by their value.
  for (const Case& c : {Case{expr::CompileExpressionToA, u"300", u"Value out of range: 300"},
                        Case{expr::CompileExpressionToA, u"256", u"Value out of range: 256"},
                        Case{expr::CompileExpressionToA, u"$100", u"Value out of range: 256"},
                        Case{expr::CompileExpressionToA, u"(300)", u"Value out of range: 300"},
                        Case{expr::CompileExpressionToHL, u"70000", u"Value out of range: 70000"}}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    EXPECT_EQ(c.compile(c.expression), u"");
    EXPECT_EQ(FirstError(), c.message) << platform::NarrowToBytes(c.expression);
  }
  // "1,2" is a second value where one goes; a fraction is cut, as stored.
  core::g_compileErrorFlag = false;
  core::ConsoleClear();
  EXPECT_EQ(expr::CompileExpressionToA(u"1,2"), u"");
  EXPECT_EQ(FirstError(), u"Syntax Error");
  core::g_compileErrorFlag = false;
  // Fractions are cut toward zero before the range check, so 2.5 loads 2 and 1000.9 loads 1000.
  EXPECT_EQ(expr::CompileExpressionToA(u"2.5"), u"ld a,2\r\n");
  EXPECT_EQ(expr::CompileExpressionToHL(u"1000.9"), u"ld hl,1000\r\n");
  EXPECT_EQ(expr::CompileExpressionToA(u"255"), u"ld a,255\r\n");
  // Both boundary values are accepted.
  EXPECT_EQ(expr::CompileExpressionToHL(u"65535"), u"ld hl,65535\r\n");
  EXPECT_FALSE(core::g_compileErrorFlag);
  // A byte argument of a built-in function, written too large.
  for (const char16_t* assignment : {u"S=CHR(300)", u"P=STICK(300)", u"P=STRIG(256)", u"P=PAD(256)", u"P=INP(300)"}) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    CompileAssignment(assignment);
    // Only the first 19 characters, "Value out of range:", are compared, so the reported number is
    // not checked.
    EXPECT_EQ(FirstError().substr(0, 19), u"Value out of range:") << platform::NarrowToBytes(assignment);
  }
}

TEST_F(ExpressionInto, EmptyExpressionIsASyntaxError) {
  EXPECT_EQ(expr::CompileExpressionToA(u""), u"");
  EXPECT_EQ(FirstError(), u"Syntax Error");
  core::g_compileErrorFlag = false;
  // Text made only of blanks counts as empty too.
  EXPECT_EQ(expr::CompileExpressionToHL(u"  "), u"");
  EXPECT_TRUE(core::g_compileErrorFlag);
}

}  // namespace
