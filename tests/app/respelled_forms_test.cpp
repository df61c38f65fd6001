// A program written with blanks after its commas, its words in any letter
// case, a number with an exponent next to an operator, a comment after a
// section line or more blanks before a jump's line number builds the
// cartridge of its plain twin, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "build_support.h"
#include "platform/files.h"

namespace {

class RespelledForms : public build_test::ProjectFolderTest {
 protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    for (const char* file : {"song.mus", "song.mus.asm", "boom.eff.asm"})
      Write(file, platform::LoadFileBytes(std::string(VORLANE_TESTS_DIR) + "/../examples/sound/" + file).value());
  }
  // The cartridge the program builds; empty when it is refused.
  std::string Rom(const std::string& source) {
    std::filesystem::remove(Path("main.rom"));
    build_test::ProgramRun run = BuildSource(source);
    EXPECT_EQ(run.code, 0) << source << run.out;
    return run.code == 0 ? Read("main.rom") : std::string();
  }
};

const char* const kDeclarations =
    "#ImportMusicPlayer\r\n#ImportEffectPlayer\r\nDim A, B, R As Byte\r\nDim N As Int\r\nDim F As Float\r\n"
    "Dim S As String\r\nDim Names(4) As String\r\nDim Count As Byte\r\nStart:\r\n";

TEST_F(RespelledForms, BuildTheCartridgesOfTheirPlainTwins) {
  const struct {
    const char *plain, *respelled;
  } cases[] = {
      // Blanks after the commas of the file statements.
      {"LoadMusic 0,\"song\"", "LoadMusic 0, \"song\""},
      {"LoadEffect 0,\"boom\"", "LoadEffect 0 , \"boom\" "},
      {"SaveData 0,\"SCORES.DAT\",N,512", "SaveData 0, \"SCORES.DAT\", N, 512"},
      {"LoadData 0,S,N", "LoadData 0, S, N"},
      {"LoadData 0,(\"A.DAT\"),N", "LoadData 0, ( \"A.DAT\" ) , N"},
      {"LoadDataToVram 0,\"P.SC5\",0", "LoadDataToVram 0 , \"P.SC5\" , 0"},
      {"SaveDataFromVram 0,S,0,10", "SaveDataFromVram 0 , S , 0 , 10"},
      {"ReadSector 0,N,0", "ReadSector 0, N, 0"},
      {"WriteSector 0,N,0", "WriteSector 0 , N , 0"},
      {"GetFiles 0,Names,Count", "GetFiles 0, Names, Count"},
      {"GetFileName 0,Names,S", "GetFileName 0 , Names , S"},
      // Words in any letter case.
      {"If A = 1 And B = 2 Then R = 1", "If A = 1 aNd B = 2 Then R = 1"},
      {"If A = 1 And B = 2 Then R = 1", "If A = 1 ANd B = 2 Then R = 1"},
      {"If A = 1 Or B = 2 Then R = 1", "If A = 1 oR B = 2 Then R = 1"},
      {"If A = 1 Xor B = 2 Then R = 1", "If A = 1 xOr B = 2 Then R = 1"},
      {"If {A = 1 Or B = 2} And S = \"aNd\" Then R = 1", "If {A = 1 oR B = 2}aNd S = \"aNd\" Then R = 1"},
      {"Dim J As Int At $E000\r\nJ = 5", "Dim J As iNt At $E000\r\nJ = 5"},
      {"Dim J As String At $E000\r\nJ = S", "dIm J aS sTrInG aT $E000\r\nJ = S"},
      {"Dim K As Float = 1.5", "Dim K As fLOAT = 1.5"},
      {"R = GETKEY(KEYSPACE)", "R = getkey(keySpace)"},
      {"Line (0,0)-(9,9),4,BF,Xor", "line (0,0)-(9,9),4,bf,xor"},
      {"N = INT(F) + ABS(N)", "N = Int(F) + aBs(N)"},
      // Numbers with an exponent next to their operators.
      {"N = N * 5E2", "N = N*5E2"},
      {"N = 5E2 * N", "N = 5E2*N"},
      {"N = N & 5E2", "N = N&5E2"},
      {"F = F / 2.5E-3 + 1", "F = F/2.5E-3+1"},
      {"If N * 5E2 > 1 Then R = 1", "If N*5E2 > 1 Then R = 1"},
      // Comments after section lines.
      {"#IF TARGET=\"ROM\" THEN\r\nR = 1\r\n#ENDIF", "#IF TARGET=\"ROM\" THEN ' cartridge\r\nR = 1\r\n#ENDIF ' end"},
      {"#IF TARGET=\"DISK\" THEN\r\nR = 1\r\n#ENDIF", "#if target=\"disk\" then' disk\r\nR = 1\r\n#endif'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.respelled);
    const std::string plain = Rom(std::string(kDeclarations) + c.plain + "\r\nDone: Goto Done\r\n");
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(Rom(std::string(kDeclarations) + c.respelled + "\r\nDone: Goto Done\r\n") == plain);
  }
}

// A numbered program names the line after a jump word with any blanks or a
// tab, and its line numbers may end with a tab.
TEST_F(RespelledForms, NumberedJumpsBuildTheCartridgesOfTheirPlainTwins) {
  const std::string plain =
      Rom("10 Dim A As Byte\r\n20 Gosub 50\r\n30 If A = 1 Then Goto 20\r\n40 Goto 40\r\n50 Restore 60 : Return\r\n"
          "60 DataB 1\r\n");
  ASSERT_FALSE(plain.empty());
  for (const char* respelled :
       {"10 Dim A As Byte\r\n20 Gosub  50\r\n30 If A = 1 Then Goto   20\r\n40 Goto\t40\r\n50 Restore 60 : Return\r\n"
        "60 DataB 1\r\n",
        "10\tDim A As Byte\r\n20\tGosub\t50\r\n30 If A = 1 Then Goto \t20\r\n40 Goto 40\r\n50 Restore  60 : Return\r\n"
        "60\tDataB 1\r\n"}) {
    SCOPED_TRACE(respelled);
    EXPECT_TRUE(Rom(respelled) == plain);
  }
}

}  // namespace
