// The command-line build, run as the program runs it: messages on standard
// output and in log.txt, the image, the emulator start and the exit code.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "app/startup.h"
#include "asm/instruction_tables.h"
#include "driver/batch_build.h"
#include "core/globals.h"
#include "driver/init.h"
#include "build_support.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

using build_test::ProgramRun;
using CommandLineBuild = build_test::ProjectFolderTest;

TEST_F(CommandLineBuild, MessagesOfATwoPageBuild) {
  ProgramRun run = Build("demo.msxproj");
  ASSERT_EQ(run.code, 0) << run.out;
  // Plain LF line ends on a terminal, one blank line after each message.
  std::regex expected(
      "START VORLANE\\.\\.\\.\n\n"
      "END VORLANE\\.\\.\\.\n\n"
      "LENGTH PAGE 0: [0-9]+ bytes\n\n"
      "LENGTH PAGE 1: [0-9]+ bytes\n\n"
      "VARIABLES: [0-9]+ of 16448 bytes used \\(\\$8000-\\$C03F\\)\n\n"
      "CREATE ROM\\.\\.\\. " + Path("demo.rom") + "\n\n");
  EXPECT_TRUE(std::regex_match(run.out, expected)) << run.out;
  EXPECT_EQ(fs::file_size(Path("demo.rom")), 131072u);
  // The log holds the same messages with CR LF line ends.
  std::string written = Read("log.txt");
  EXPECT_EQ(written.find("\n\n"), std::string::npos) << written;
  written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
  EXPECT_EQ(written, run.out);
}

// The emulator's options are split into words as a shell splits them (no
// shell runs); the image is one argument, and a ROM of several pages is
// followed by the words that name its mapper when the emulator is openMSX.
TEST_F(CommandLineBuild, TheEmulatorGetsItsOptionsAndTheImageAsSeparateArguments) {
  fs::create_directory(Path("bin"));
  // A stand-in that lists its arguments; the list appears whole, by a rename.
  for (const char* name : {"emulator.sh", "bin/openmsx"}) {
    Write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + Path("args.tmp") + "'\nmv '" +
                    Path("args.tmp") + "' '" + Path("args.txt") + "'\n");
    fs::permissions(Path(name), fs::perms::owner_all);
  }
  Write("one.msxproj", "Start:\r\n  Goto Start\r\n");
  const std::string rom = "[" + Path("demo.rom") + "]\n";
  struct Case {
    std::string project, target, program, options, arguments;
  } cases[] = {
      {"demo.msxproj", "ROM", "emulator.sh", "-machine 'C-BIOS MSX2' -carta;$(false)",
       "[-machine]\n[C-BIOS MSX2]\n[-carta;$(false)]\n" + rom},
      {"demo.msxproj", "ROM", "emulator.sh", "\"-machine\" \"Philips NMS 8250\" -cart",
       "[-machine]\n[Philips NMS 8250]\n[-cart]\n" + rom},
      {"demo.msxproj", "ROM", "bin/openmsx", "-machine C-BIOS_MSX2 -cart",
       "[-machine]\n[C-BIOS_MSX2]\n[-cart]\n" + rom + "[-romtype]\n[KonamiSCC]\n"},
      // The user's own ROM type wins.
      {"demo.msxproj", "ROM", "bin/openmsx", "-romtype Konami -cart", "[-romtype]\n[Konami]\n[-cart]\n" + rom},
      {"one.msxproj", "ROM", "bin/openmsx", "-cart", "[-cart]\n[" + Path("one.rom") + "]\n"},
      {"demo.msxproj", "DSK", "bin/openmsx", "-diska", "[-diska]\n[" + Path("demo.dsk") + "]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.options);
    fs::remove(Path("args.txt"));
    ProgramRun run = Build(c.project, {"-TARGET=" + c.target, "-EMULPATH=" + Path(c.program), "-EMULCOMM=" + c.options});
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("LAUNCH EMULATOR... (" + Path(c.program) + ")\n"), std::string::npos) << run.out;
    // Only an emulator the build cannot tell the mapper is told to name it.
    bool note = c.program == "emulator.sh";
    EXPECT_EQ(run.out.find("NOTE: this ROM of 2 pages needs the Konami SCC mapper") != std::string::npos, note)
        << run.out;
    for (int i = 0; i < 6000 && !fs::exists(Path("args.txt")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read("args.txt"), c.arguments);
  }
}

TEST_F(CommandLineBuild, AnEmulatorThatCannotStartIsReported) {
  ProgramRun run = Build("demo.msxproj", {"-EMULPATH=" + Path("no-such-emulator")});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(fs::exists(Path("demo.rom")));
  EXPECT_NE(run.out.find("ERROR: the emulator could not be started"), std::string::npos) << run.out;
}

// A NUL byte in the emulator's name or options (an option file can hold
// one) stops only the launch: the image is written, the ERROR names the
// option, and the emulator never starts.
TEST_F(CommandLineBuild, AnEmulatorOptionHoldingANulBuildsTheImageAndStartsNothing) {
  using namespace std::string_literals;
  const std::string launches = Path("launches.txt");
  Write("emulator.sh", "#!/bin/sh\necho launch >> '" + launches + "'\n");
  fs::permissions(Path("emulator.sh"), fs::perms::owner_all);
  struct Case {
    std::string emulator, message;
  } cases[] = {
      {"-EMULPATH=" + Path("emu\0lator.sh"s),
       "ERROR: the emulator is not started: -EMULPATH=" + Path("emu\\x00lator.sh") +
           " holds a NUL byte at character " + std::to_string(Path("emu").size() + 1) + " of its value\n"},
      {"-EMULPATH=" + Path("emulator.sh") + "\r\n-EMULCOMM=-cart \"x\0y\""s,
       "ERROR: the emulator is not started: -EMULCOMM=-cart \"x\\x00y\" holds a NUL byte at character 9 of its value\n"},
      {"-EMULPATH=" + Path("emulator.sh") + "\r\n-EMULCOMM=-cart\0"s + "\r\n-EMULCOMM=-cart", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove(Path("demo.rom"));
    Write("options.txt", "-FILEPROJ=" + Path("demo.msxproj") + "\r\n-TARGET=ROM\r\n" + c.emulator + "\r\n");
    ProgramRun run = Program({Path("options.txt")});
    EXPECT_TRUE(fs::exists(Path("demo.rom"))) << run.out;
    if (c.message.empty()) {  // a later option without the NUL starts it
      EXPECT_EQ(run.code, 0) << run.out;
      continue;
    }
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("CREATE ROM... " + Path("demo.rom") + "\n\n" + c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("LAUNCH EMULATOR"), std::string::npos) << run.out;
  }
  // Only the last case started it.
  for (int i = 0; i < 6000 && Read("launches.txt") != "launch\n"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Read("launches.txt"), "launch\n");
}

TEST_F(CommandLineBuild, MissingOrWrongProjectFilesFail) {
  ProgramRun missing = Build("gone.msxproj");
  EXPECT_NE(missing.code, 0);
  EXPECT_NE(missing.out.find("ERROR: project file not found: " + Path("gone.msxproj")), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("log.txt")));  // no project read, no log
  ProgramRun wrong = Build("sub.asm");
  EXPECT_NE(wrong.code, 0);
  EXPECT_NE(wrong.out.find("not a project file"), std::string::npos) << wrong.out;
}

TEST_F(CommandLineBuild, ACompileErrorReachesStandardOutputAndTheLog) {
  Write("bad.msxproj", "Start:\r\n  Dim A As Byte\r\n  Bogus\r\n");
  ProgramRun run = Build("bad.msxproj");
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.out.find("Syntax Error: Bogus is not a statement in 3\n"), std::string::npos) << run.out;
  EXPECT_NE(Read("log.txt").find("Syntax Error: Bogus is not a statement in 3"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("bad.rom")));
}

TEST_F(CommandLineBuild, AnAssemblerErrorInAnEarlierPageFailsTheBuild) {
  Write("sub.asm", "  ld a,300\r\n");
  ProgramRun run = Build("demo.msxproj");
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.out.find("Value out of range: 300 (LD A,300) in " + Path("sub.asm") + " line 1, included on line 15\n"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(fs::exists(Path("demo.rom")));
}

TEST_F(CommandLineBuild, AMissingPageFileIsACompileError) {
  fs::remove(Path("page1.msxproj"));
  ProgramRun run = Build("demo.msxproj");
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.out.find("File not found (" + Path("page1.msxproj") + ") in 2\n"), std::string::npos) << run.out;
}

// A warning does not stop the build: it is printed with its line, on
// standard output with LF and in the log with CR LF.
TEST_F(CommandLineBuild, WarningsArePrintedAndTheBuildGoesOn) {
  // page1.msxproj uses the main page's M and P.
  Write("warn.msxproj", "#Imports 4,\"page1.msxproj\"\r\nDim M As Byte\r\nDim P As Byte\r\nStart:\r\n  Sound 1,2,3\r\n"
                        "Done: Goto Done\r\n");
  ProgramRun run = Build("warn.msxproj");
  EXPECT_EQ(run.code, 0) << run.out;
  const std::string warnings =
      "Warning: #Imports 4,\"page1.msxproj\" makes page 1: pages are numbered in the order of their #Imports lines "
      "in 1\nWarning: Sound uses two values: ,3 is ignored in 5\n";
  EXPECT_NE(run.out.find("START VORLANE...\n\n" + warnings + "END VORLANE"), std::string::npos) << run.out;
  std::string log = Read("log.txt");
  EXPECT_NE(log.find("Warning: Sound uses two values: ,3 is ignored in 5\r\n"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(Path("warn.rom")));
}

TEST_F(CommandLineBuild, APageOf16KbPassesAndOneByteMoreFails) {
  auto page = [&](size_t fill) {
    Write("big.msxproj", "Start:\r\nIncludeFile \"fill.bin\"\r\n");
    Write("fill.bin", std::string(fill, '\x55'));
    return Build("big.msxproj");
  };
  ProgramRun probe = page(1);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(probe.out, m, std::regex("LENGTH PAGE 0: ([0-9]+) bytes"))) << probe.out;
  size_t frame = std::stoul(m[1]) - 1;
  ProgramRun exact = page(16384 - frame);
  EXPECT_EQ(exact.code, 0) << exact.out;
  EXPECT_NE(exact.out.find("\nLENGTH PAGE 0: 16384 bytes\n"), std::string::npos);
  ProgramRun over = page(16385 - frame);
  EXPECT_NE(over.code, 0);
  EXPECT_NE(over.out.find("\nLENGTH PAGE 0: 16385 bytes\n\nVARIABLES: 0 of 16448 bytes used ($8000-$C03F)\n\n"
                          "ERROR: The binary code of page 0 exceeds 16kb.\nPage 0 (" + Path("big.msxproj") +
                          ") is 16385 bytes, 1 more than the 16384 a page holds: move part of it to another page "
                          "(#Imports, CallPage)\n"),
            std::string::npos)
      << over.out;
}

// A table longer than one assembler line holds keeps every value; a line
// of an included file that long is refused, never cut.
TEST_F(CommandLineBuild, LongTablesKeepEveryValueOrAreRefused) {
  auto length = [&](int values) -> long {
    std::string table = "1";
    for (int i = 1; i < values; ++i) table += ",7";
    Write("table.msxproj", "Start:\r\nDataB " + table + "\r\nDone: Goto Done\r\n");
    ProgramRun run = Build("table.msxproj");
    std::smatch m;
    if (run.code != 0 || !std::regex_search(run.out, m, std::regex("LENGTH PAGE 0: ([0-9]+) bytes"))) {
      ADD_FAILURE() << run.out;
      return -1;
    }
    return std::stol(m[1]);
  };
  EXPECT_EQ(length(6001) - length(1), 6000);
  std::string line = "  db 1";
  for (int i = 1; i < 6000; ++i) line += ",2";
  Write("long.asm", line + "\r\n");
  Write("long.msxproj", "Start:\r\nIncludeFile \"long.asm\"\r\nDone: Goto Done\r\n");
  ProgramRun refused = Build("long.msxproj");
  EXPECT_NE(refused.code, 0);
  EXPECT_NE(refused.out.find("Line too long for the assembler"), std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(Path("long.rom")));
}

// Code written over the cartridge header or earlier code fails the build,
// wherever the ORG comes from.
TEST_F(CommandLineBuild, CodeWrittenOverCodeFailsTheBuild) {
  Write("over.asm", "  org $4000\r\n  db 1,2,3\r\n");
  const struct {
    std::string body, place;
  } cases[] = {
      {"  AsmLine \"org $4000\"\r\n  AsmLine \"db 1,2,3\"\r\n", "in 3\n"},
      {"  IncludeFile \"over.asm\"\r\n", "in " + Path("over.asm") + " line 2, included on line 2\n"},
  };
  for (const auto& c : cases) {
    Write("over.msxproj", "Start:\r\n" + c.body + "Done: Goto Done\r\n");
    ProgramRun run = Build("over.msxproj");
    EXPECT_NE(run.code, 0) << c.body;
    EXPECT_NE(run.out.find("Writes over bytes already written at $4000 (DB 1,2,3) " + c.place), std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(Path("over.rom")));
  }
}

TEST_F(CommandLineBuild, DiskTarget) {
  ProgramRun run = Build("demo.msxproj", {"-TARGET=DSK"});
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("CREATE DISK... " + Path("demo.dsk")), std::string::npos) << run.out;
  EXPECT_EQ(fs::file_size(Path("demo.dsk")), 737280u);
}

TEST_F(CommandLineBuild, OptionFileWithOneOptionPerLine) {
  Write("options.txt", "-FILEPROJ=" + Path("demo.msxproj") + "\r\n-TARGET=ROM\n\r\nnot an option\r\n");
  ProgramRun run = Program({Path("options.txt")});
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(fs::exists(Path("demo.rom")));
  EXPECT_NE(Program({Path("missing.txt")}).out.find("File not found"), std::string::npos);
}

// Builds the project in this process with "Save .ASM File when RUN" on;
// standard output goes to out. The switches are off again afterwards.
driver::BatchResult BuildSavingAssembly(const std::string& project, std::string& out) {
  core::g_batchMode = true;
  core::g_saveAsmOnRun = true;
  core::g_cmdProjectFile = platform::WidenBytes(project);
  ::testing::internal::CaptureStdout();
  driver::BatchResult result = driver::BuildProjectBatch();
  out = ::testing::internal::GetCapturedStdout();
  core::g_batchMode = false;
  core::g_saveAsmOnRun = false;
  return result;
}

TEST_F(CommandLineBuild, SavedAssemblyOfEveryPage) {
  Write("page2.msxproj", "Other:\r\n  Return\r\n");
  Write("three.msxproj", "#Imports 1,\"page1.msxproj\"\r\n#Imports 2,\"page2.msxproj\"\r\nDim M As Byte\r\n"
                         "Dim P As Byte\r\nS: Goto S\r\n");
  driver::InitGlobals();
  assembler::LoadInstructionAndKeyTables();
  std::string out;
  driver::BatchResult result = BuildSavingAssembly(Path("three.msxproj"), out);
  EXPECT_EQ(result, driver::BatchResult::Built) << out;
  for (const char* name : {"three.asm", "three_1.asm", "three_2.asm"}) EXPECT_TRUE(fs::exists(Path(name))) << name;
  EXPECT_EQ(Read("three_2.asm").find("org 2x4000"), Read("three_2.asm").find("org "));
}

// The generated assembly is saved when the build is over and never over a
// file the build read: the project's own include of "three.asm", or a later
// page's include of the name of an earlier page's assembly.
TEST_F(CommandLineBuild, SavedAssemblyNeverReplacesAnInput) {
  Write("page2.msxproj", "Other:\r\n  IncludeFile \"three_1.asm\"\r\n  Return\r\n");
  struct Case {
    std::string includes;                 // lines of page 0 that include files
    std::vector<std::string> kept;        // the user's files, unchanged
    std::vector<std::string> generated;   // files that get a page's assembly
    std::string message;
  } cases[] = {
      {"", {"three_1.asm"}, {"three.asm", "three_2.asm"}, ""},
      {"  IncludeFile \"three.asm\"\r\n", {"three.asm", "three_1.asm"},
       {"three.generated.asm", "three_2.asm"},
       "The generated assembly is saved as " + Path("three.generated.asm") + ": " + Path("three.asm") +
           " is an input of the build\n"},
      {"  IncludeFile \"three.asm\"\r\n  IncludeFile \"three.generated.asm\"\r\n",
       {"three.asm", "three.generated.asm", "three_1.asm"}, {"three_2.asm"},
       "The generated assembly is not saved: " + Path("three.asm") + " and " + Path("three.generated.asm") +
           " are inputs of the build\n"},
  };
  driver::InitGlobals();
  assembler::LoadInstructionAndKeyTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.includes);
    for (const char* name : {"three.asm", "three_1.asm", "three_2.asm", "three.generated.asm"}) fs::remove(Path(name));
    for (const std::string& name : c.kept) Write(name, "; mine\r\n");
    Write("three.msxproj", "#Imports 1,\"page1.msxproj\"\r\n#Imports 2,\"page2.msxproj\"\r\nDim M As Byte\r\n"
                           "Dim P As Byte\r\nS:\r\n" + c.includes + "  Goto S\r\n");
    platform::ClearLoadedFiles();
    std::string out;
    driver::BatchResult result = BuildSavingAssembly(Path("three.msxproj"), out);
    EXPECT_EQ(result, driver::BatchResult::Built) << out;
    for (const std::string& name : c.kept) EXPECT_EQ(Read(name), "; mine\r\n") << name;
    for (const std::string& name : c.generated) EXPECT_NE(Read(name).find("org "), std::string::npos) << name;
    if (!c.message.empty()) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
}

// The stack's top from -STACK is built as given, with a warning when the
// stack would run over the variables, the work areas, ROM or the system area.
TEST_F(CommandLineBuild, AStackThatWouldOverwriteSomethingIsBuiltWithAWarning) {
  // MAP takes $8000-$9F3F.
  Write("map.msxproj", "Dim MAP(8000) As Byte\r\nDim B As Byte\r\nStart:\r\n  MAP(7999) = 1\r\nDone: Goto Done\r\n");
  Write("tune.msxproj", "#ImportMusicPlayer\r\nDim B As Byte\r\nStart:\r\n  B = 1\r\nDone: Goto Done\r\n");
  struct Case {
    std::string stack, warning;  // warning empty: none
    std::string project = "map.msxproj";
  } cases[] = {
      {"$9000", "Warning: the stack's top $9000 lies inside MAP ($8000-$9F3F), which the stack overwrites"},
      {"$9F40", "Warning: the stack's top $9F40 lies inside MAP ($8000-$9F3F)"},
      {"$9F50", "Warning: the stack's top $9F50 lies 15 bytes above B ($9F40-$9F40)"},
      {"$A041", ""},
      {"$0100", "Warning: the stack below its top $0100 would lie in ROM or the program's page (below $8000)"},
      {"$8000", "Warning: the stack below its top $8000 would lie in ROM"},
      {"$FF00", "Warning: the stack below its top $FF00 would overwrite the system area ($F380-$FFFF"},
      {"0", "Warning: the stack below its top $0000 would overwrite the system area"},
      {"$F380", ""},
      {"$C800", "Warning: the stack below its top $C800 would overwrite the runtime's work areas ($C040-$CCFF"},
      {"$D000", ""},
      {"$D800", ""},
      {"$C000", ""},
      {"$D000",
       "work areas ($C040-$D0BF: scratch cells, buffers, the page switch and interrupt code, the songs, effects and "
       "players)",
       "tune.msxproj"},
      {"$D1C0", "", "tune.msxproj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project + " -STACK=" + c.stack);
    std::string image = Path(c.project.substr(0, c.project.find('.')) + ".rom");
    fs::remove(image);
    ProgramRun run = Build(c.project, {"-TARGET=ROM", "-STACK=" + c.stack});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(fs::exists(image));
    const size_t warning = run.out.find("\nWarning: ");
    if (c.warning.empty()) {
      EXPECT_EQ(warning, std::string::npos) << run.out;
    } else {
      EXPECT_NE(run.out.find(c.warning), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("; move the stack (-STACK= on the command line, or Stack Pointer ADDRESS in the settings"),
                std::string::npos);
      // One warning line, after the report of the variables; the log has it too.
      EXPECT_EQ(warning, run.out.rfind("\nWarning: "));
      EXPECT_LT(run.out.find("VARIABLES: "), warning);
      EXPECT_NE(Read("log.txt").find(c.warning), std::string::npos);
    }
  }
}

}  // namespace
