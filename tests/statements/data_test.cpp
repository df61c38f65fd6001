/*
 * Checks the DATA statements for bytes, integers, floats and strings, each of which turns its
 * comma list into defb lines. Integers take two bytes, low byte first. Floats take four bytes of
 * IEEE 754 single precision, also low byte first. Strings become quoted text ended by 0. A value
 * that is not a number or does not fit is reported with the line from g_currentSourceLine, and
 * gives no code. FindDataRuns groups data lines with the labels and blanks around them.
 */
#include "statements/data.h"

#include <gtest/gtest.h>

#include "core/compiler_state.h"
#include "core/language_tables.h"

using namespace statements;

namespace {

class Data : public CompilerStateTest {
 protected:
  // Chooses the compiler by the line's token, falling back to the byte form.
  static String Compile(const String& line) {
    if (line.starts_with(u"_*datai*_")) return CompileDataIntsStatement(line);
    if (line.starts_with(u"_*dataf*_")) return CompileDataFloatsStatement(line);
    if (line.starts_with(u"_*datas*_")) return CompileDataStringsStatement(line);
    return CompileDataBytesStatement(line);
  }
};

struct Case {
  const char16_t* line;
  const char16_t* expected;
};

TEST_F(Data, TablesOfBytesIntegersAndFloats) {
  const Case cases[] = {
      {u"_*datab*_ 1,2,3", u"defb 1,2,3\r\n"},
      {u"_*datab*_ 7", u"defb 7\r\n"},
      {u"_*datab*_ 1,,2", u"defb 1,0,2\r\n"},
      {u"_*datab*_ 1,", u"defb 1,0\r\n"},
      {u"_*datab*_ -1", u"defb 255\r\n"},
      {u"_*datab*_ 3.7", u"defb 3\r\n"},
      {u"_*datab*_ 255,-128", u"defb 255,128\r\n"},
      {u"_*datab*_ 1 , 2,+3", u"defb 1,2,3\r\n"},
      {u"_*datab*_", u"defb 0\r\n"},
      {u"_*datai*_ 1000,-1", u"defb 232,3\r\ndefb 255,255\r\n"},
      {u"_*datai*_ 65535", u"defb 255,255\r\n"},
      {u"_*datai*_ -32768", u"defb 0,128\r\n"},
      {u"_*datai*_", u"defb 0,0\r\n"},
      {u"_*dataf*_ 1.5,-2", u"defb 0,0,192,63\r\ndefb 0,0,0,192\r\n"},
      {u"_*dataf*_ 3", u"defb 0,0,64,64\r\n"},
      {u"_*dataf*_ -0.5", u"defb 0,0,0,191\r\n"},
      {u"_*dataf*_", u"defb 0,0,0,0\r\n"},
  };
  // Empty items give 0, -1 is stored as its low byte 255, -128 as 128, and 3.7 is cut to 3. 1000 =
  // $03E8 gives 232,3 and -32768 gives 0,128. 1.5 = $3FC00000 gives 0,0,192,63. An empty statement
  // still gives one zero item.
  for (const Case& c : cases) EXPECT_EQ(Compile(c.line), c.expected) << platform::ToPrintable(c.line);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// "$" values are hexadecimal in every kind of table.
TEST_F(Data, HexadecimalValues) {
  const Case cases[] = {
      {u"_*datab*_ $FF,$0a,-$1", u"defb 255,10,255\r\n"},
      {u"_*datai*_ $1234,$FFFF", u"defb 52,18\r\ndefb 255,255\r\n"},
      {u"_*dataf*_ $FF", u"defb 0,0,127,67\r\n"},
  };
  // -$1 negates a hex value, giving 255 as a byte. $1234 gives 52,18 low byte first. $FF as a
  // float is 255.0 = $437F0000.
  for (const Case& c : cases) EXPECT_EQ(Compile(c.line), c.expected) << platform::ToPrintable(c.line);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Data, TextThatIsNoNumberIsAnErrorNamingTheValueAndTheLine) {
  const char16_t* lines[] = {u"_*datab*_ 1,ABC", u"_*datai*_ 1 2", u"_*dataf*_ 1.2.3", u"_*dataf*_ 1E5",
                             u"_*datab*_ $", u"_*datai*_ $12G", u"_*datab*_ -", u"_*dataf*_ ."};
  // Every message ends with this line number.
  core::g_currentSourceLine = 40;
  for (const char16_t* line : lines) {
    // The flag and console are cleared for each line, so each check sees only that line's message.
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    EXPECT_EQ(Compile(line), u"") << platform::ToPrintable(line);
    EXPECT_TRUE(core::StartsWith(core::g_consoleText.text, u"Not a number in DATA: \""))
        << platform::ToPrintable(line);
    EXPECT_TRUE(core::EndsWith(core::g_consoleText.text, u" in 40\r\n"));
  }
  core::ConsoleClear();
  core::g_compileErrorFlag = false;
  // Blanks around the bad value are trimmed before it is quoted.
  Compile(u"_*datab*_ 1, XY ");
  EXPECT_EQ(core::g_consoleText.text, u"Not a number in DATA: \"XY\" in 40\r\n");
}

// A written value wider than its place is refused, not cut to its low bytes.
TEST_F(Data, ValuesThatTheirPlaceCannotHoldAreOutOfRange) {
  const Case cases[] = {
      {u"_*datab*_ 1,300", u"Value out of range: 300 in 12\r\n"},
      {u"_*datab*_ 256", u"Value out of range: 256 in 12\r\n"},
      {u"_*datab*_ -129", u"Value out of range: -129 in 12\r\n"},
      {u"_*datab*_ $100", u"Value out of range: $100 in 12\r\n"},
      {u"_*datai*_ 70000", u"Value out of range: 70000 in 12\r\n"},
      {u"_*datai*_ 1, -32769", u"Value out of range: -32769 in 12\r\n"},
      {u"_*datai*_ 99999999999", u"Value out of range: 99999999999 in 12\r\n"},
  };
  core::g_currentSourceLine = 12;
  // The ranges shown are -128 to 255 for bytes and -32768 to 65535 for integers. 99999999999 is
  // refused, not wrapped.
  for (const Case& c : cases) {
    core::g_compileErrorFlag = false;
    core::ConsoleClear();
    EXPECT_EQ(Compile(c.line), u"") << platform::ToPrintable(c.line);
    EXPECT_EQ(core::g_consoleText.text, c.expected) << platform::ToPrintable(c.line);
  }
}

// One assembler line holds only so many items: long tables take several.
TEST_F(Data, LongTablesGoOverSeveralLines) {
  String bytes = u"_*datab*_ ", strings = u"_*datas*_ ", expectedBytes, expectedStrings;
  for (int i = 0; i < 70; ++i) {
    // i stays below 70, so i % 200 is i and item i is the number i.
    bytes += (i ? u"," : u"") + core::IntToText(i % 200);
    strings += (i ? u",\"" : u"\"") + core::IntToText(i) + u"\"";
  }
  String code = Compile(bytes);
  std::vector<String> lines = core::SplitLines(code);
  ASSERT_EQ(lines.size(), 3u) << platform::NarrowToBytes(code);  // 32 + 32 + 6
  // The second line starts at item 32, so each line holds 32 items.
  EXPECT_TRUE(core::StartsWith(lines[1], u"defb 32,33,"));
  EXPECT_EQ(lines[2], u"defb 64,65,66,67,68,69");
  code = Compile(strings);
  lines = core::SplitLines(code);
  ASSERT_EQ(lines.size(), 3u) << platform::NarrowToBytes(code);
  // String tables break at the same 32 items per line.
  EXPECT_TRUE(core::StartsWith(lines[1], u"defb '32',0 ,'33',0"));
  EXPECT_EQ(lines[2], u"defb '64',0 ,'65',0 ,'66',0 ,'67',0 ,'68',0 ,'69',0 ");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST_F(Data, TablesOfStrings) {
  const Case cases[] = {
      {u"_*datas*_ \"A\"", u"defb 'A',0\r\n"},
      {u"_*datas*_ \"A\",\"B\"", u"defb 'A',0 ,'B',0 \r\n"},
      {u"_*datas*_ \"A,B\"", u"defb 'A,B',0\r\n"},
      {u"_*datas*_ A", u"defb 'A',0\r\n"},
      {u"_*datas*_", u"defb '',0\r\n"},
      // A blank after a separating comma belongs to no string.
      {u"_*datas*_ \"AB\", \"CD\"", u"defb 'AB',0 ,'CD',0 \r\n"},
      {u"_*datas*_ \" A \" ,\"\"", u"defb ' A ',0 ,'',0 \r\n"},
      // Quotes and bytes that are no printable character are numbers.
      {u"_*datas*_ \"IT'S\"", u"defb 'IT',39,'S',0\r\n"},
      {u"_*datas*_ \"SAY \"HI\"\"", u"defb 'SAY ',34,'HI',34,0\r\n"},
      {u"_*datas*_ \"\x01X\xE9\"", u"defb 1,'X',233,0\r\n"},
  };
  // ' becomes 39 and " becomes 34, placed outside the quoted runs. \x01 and \xE9 become 1 and 233.
  for (const Case& c : cases) EXPECT_EQ(Compile(c.line), c.expected) << platform::ToPrintable(c.line);
  EXPECT_FALSE(core::g_compileErrorFlag);
}

// A last string without its closing quote would be lost or swallow the list.
TEST_F(Data, AnUnclosedQuoteIsASyntaxError) {
  core::g_currentSourceLine = 7;
  EXPECT_EQ(Compile(u"_*datas*_ \"A\",\"B"), u"");
  // The whole statement is refused, giving no code and one message with the line number.
  EXPECT_EQ(core::g_consoleText.text, u"Syntax Error in 7\r\n");
}

TEST_F(Data, LinesThatDoNotStartWithTheirTokenGiveNothing) {
  // Each compiler needs its own token at the very start. Otherwise it returns nothing and raises
  // no error.
  EXPECT_EQ(CompileDataBytesStatement(u"x _*datab*_ 1"), u"");
  EXPECT_EQ(CompileDataIntsStatement(u"_*datab*_ 1"), u"");
  EXPECT_EQ(CompileDataFloatsStatement(u"a=1 _*dataf*_ 1"), u"");
  EXPECT_EQ(CompileDataStringsStatement(u" _*datai*_ 1"), u"");
  EXPECT_FALSE(core::g_compileErrorFlag);
}

TEST(SplitQuotedListTest, CommasInsideQuotesDoNotSeparate) {
  EXPECT_EQ(SplitQuotedList(u"\"A\",\"B,C\""), (std::vector<String>{u"\"A\"", u"\"B,C\""}));
  // An empty list gives one empty item and a trailing comma adds an empty last item, with blanks
  // kept. An unclosed last item is dropped.
  EXPECT_EQ(SplitQuotedList(u""), (std::vector<String>{u""}));
  EXPECT_EQ(SplitQuotedList(u"A, B,"), (std::vector<String>{u"A", u" B", u""}));
  EXPECT_EQ(SplitQuotedList(u"\"A\",\"B"), (std::vector<String>{u"\"A\""}));
}

TEST(DataRuns, LabelsInFrontAndBetweenBelongToTheRun) {
  const String label(1, core::kLabelEndChar);
  std::vector<String> lines = {u"LAB10" + label, u"A=1", u"", u"LAB20" + label, u"_*datab*_ 1", u"",
                               u"LAB30" + label, u"_*datai*_ 2", u"LAB40" + label, u"_*print*_ A",
                               u"_*datas*_ \"X\""};
  // By index: 3 is LAB20's label, 4 its datab, 5 a blank, 6 LAB30 and 7 the datai, so the first
  // run spans 3 to 7 with data from 4. LAB40 at 8 is followed by a print, which ends the run, and
  // the lone datas at 10 forms the second run.
  std::vector<DataRun> runs = FindDataRuns(lines);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first, 3u);
  EXPECT_EQ(runs[0].firstData, 4u);
  EXPECT_EQ(runs[0].last, 7u);
  EXPECT_EQ(runs[1].first, 10u);
  EXPECT_EQ(runs[1].last, 10u);
  // A token after other text does not make a data line, so no run is found.
  EXPECT_TRUE(FindDataRuns({u"A=1", u"x _*datab*_ 1"}).empty());
}

}  // namespace
