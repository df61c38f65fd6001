/*
 * Tests the disassembler that turns a binary file into assembler text. The fixture writes bytes
 * into a scratch folder and calls DisassembleBinaryFile. Its output is a six-line header (path,
 * timestamp and start address, each followed by a blank line), then one labelled line per
 * instruction or DEFB byte. The formatting helpers are checked on their own. Round trips feed the
 * text to pasmo and compare the rebuilt bytes, and a cross-check compares each instruction's text
 * with z80dasm after both are normalised. Tests that need those tools skip when the tool is
 * absent.
 */
#include "asm/disassembler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <set>

#include "asm/asm_state.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "isa_support.h"
#include "platform/files.h"

using namespace assembler;

namespace {

class DisassemblerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real tables are reloaded before each test, because a test may replace them with its own.
    isa_test::LoadRealTables();
    // The start address is fixed at $4000, so every expected label begins at LAB4000.
    core::g_disassemblerAddress = 0x4000;
    folder_ = isa_test::MakeScratchFolder("disasm");
  }
  // The tables a test loaded are not the next test's: the real ones go back.
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    isa_test::LoadRealTables();
  }

  String PathOf(const std::string& name) const { return core::FromAscii(folder_ + "/" + name); }
  String Disassemble(const std::string& bytes, const std::string& name = "code.bin") {
    EXPECT_TRUE(platform::WriteFileBytes(folder_ + "/" + name, bytes));
    // The file is written under the given name and disassembled from its full path, so the
    // header's first line is ";" plus PathOf(name).
    return DisassembleBinaryFile(PathOf(name));
  }
  // The instruction lines without the header.
  std::vector<std::string> Body(const String& text) {
    std::vector<String> lines = core::SplitLines(text);
    std::vector<std::string> body;
    // Index 6 skips the header: path, blank, timestamp, blank, start address, blank.
    for (size_t i = 6; i < lines.size(); i++) body.push_back(platform::NarrowToBytes(lines[i]));
    return body;
  }
  std::string folder_;
};

TEST(DisassemblerFormat, Helpers) {
  struct Case {
    int v;
    const char16_t* text;
  } trimmed[] = {{0, u"0"}, {5, u"5"}, {9, u"9"}, {10, u"$A"}, {16, u"$10"}, {62, u"$3E"},
                 {16384, u"$4000"}, {65535, u"$FFFF"}};
  // Values 0 to 9 stay a single decimal digit. From 10 on they are $ and hex without leading
  // zeros: 62 gives $3E, 16384 gives $4000.
  for (const Case& c : trimmed) EXPECT_EQ(FormatHexTrimmed(c.v), c.text) << c.v;
  Case displacement[] = {{5, u"+5"}, {0, u"+0"}, {253, u"-3"}, {127, u"+127"}, {128, u"-128"},
                         {0x1FD, u"-3"}};
  // Only the low byte counts, read as signed: 253 and $1FD both end in $FD, which is -3; 128 is
  // -128.
  for (const Case& c : displacement) EXPECT_EQ(FormatSignedDisplacement(c.v), c.text) << c.v;
  EXPECT_EQ(FormatLabelName(16384), u"LAB4000");
  EXPECT_EQ(FormatLabelName(0xC0DE), u"LABC0DE");
  // The value is written as four hex digits with a leading 0 and a trailing H: 16400 is $4010,
  // giving 04010H.
  EXPECT_EQ(FormatHexWithH(16400), u"04010H");
  g_disasmStartAddress = 0x4000;
  // The target is start + offset + 2 + signed displacement: $4000+$10+2-2 = $4010; with $7F,
  // $4000+2+127 = $4081; with $80, $4002-128 = $3F82.
  EXPECT_EQ(FormatRelativeTarget(0x10, 0xFE), u"04010H");
  EXPECT_EQ(FormatRelativeTarget(0, 0x7F), u"04081H");
  EXPECT_EQ(FormatRelativeTarget(0, 0x80), u"03F82H");
}

TEST_F(DisassemblerTest, WorkedExamples) {
  // The length is given explicitly because the bytes hold zeros that would end a C string; 0x33 =
  // 51 bytes run from $4000 to $4032.
  const std::string bytes(
      "\xC3\x10\x40"      // 4000 JP $4010
      "\x3E\x05"          // 4003 LD A,5
      "\x3E\x0A"          // 4005 LD A,$A
      "\xED\x43\x00\xC0"  // 4007 LD ($C000),BC
      "\xDD\x36\xFD\x7F"  // 400B LD (IX-3),127
      "\x00"              // 400F NOP
      "\x18\xFE"          // 4010 JR to itself
      "\xDD\xCB\x05\x46"  // 4012 BIT 0,(IX+5)
      "\xDD\x00"          // 4016 no IX instruction: DEFB $DD, then NOP
      "\xFD\xFF"          // 4018 DEFB $FD, then RST 38H
      "\x20\x80"          // 401A JR NZ back 128
      "\xDB\xFE"          // 401C IN A,($FE)
      "\xFD\x36\x00\xC8"  // 401E LD (IY+0),200
      "\xDD\x7E\x80"      // 4022 LD A,(IX-128)
      "\xFD\xCB\x01\xC6"  // 4025 SET 0,(IY+1)
      "\xED\x63\x00\x40"  // 4029 the ED form of LD ($4000),HL
      "\xCB\x36"          // 402D SLL (HL)
      "\xDD\x7C"          // 402F LD A,IXh
      "\xC3\x10",         // 4031 cut off by the end of the file
      0x33);
  String text = Disassemble(bytes);
  std::vector<String> lines = core::SplitLines(text);
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[0], u";" + PathOf("code.bin"));
  EXPECT_TRUE(core::StartsWith(lines[2], u";Disassembled: "));
  // Only the length of the timestamp line is checked, because its text varies; it is then replaced
  // so that the rest compares exactly.
  EXPECT_EQ(lines[2].size(), std::u16string(u";Disassembled: 05 Mar 2024  14:07:09").size());
  lines[2] = u";Disassembled: <date>";
  EXPECT_TRUE(core::EndsWith(text, u"\r\n"));
  // JR NZ at $401A with $80 lands at $401C-128 = $3F9C. The JP cut off at $4031 leaves its two
  // bytes as DEFB lines.
  String expected =
      u";" + PathOf("code.bin") +
      u"\r\n\r\n;Disassembled: <date>\r\n\r\n;Start address: 16384 ($4000)\r\n\r\n"
      u"LAB4000: JP $4010\r\n"
      u"LAB4003: LD A,5\r\n"
      u"LAB4005: LD A,$A\r\n"
      u"LAB4007: LD ($C000),BC\r\n"
      u"LAB400B: LD (IX-3),127\r\n"
      u"LAB400F: NOP\r\n"
      u"LAB4010: JR 04010H\r\n"
      u"LAB4012: BIT 0,(IX+5)\r\n"
      u"LAB4016: DEFB $DD\r\n"
      u"LAB4017: NOP\r\n"
      u"LAB4018: DEFB $FD\r\n"
      u"LAB4019: RST 38H\r\n"
      u"LAB401A: JR NZ,03F9CH\r\n"
      u"LAB401C: IN A,($FE)\r\n"
      u"LAB401E: LD (IY+0),200\r\n"
      u"LAB4022: LD A,(IX-128)\r\n"
      u"LAB4025: SET 0,(IY+1)\r\n"
      u"LAB4029: LD ($4000),HL\r\n"
      u"LAB402D: SLL (HL)\r\n"
      u"LAB402F: LD A,IXh\r\n"
      u"LAB4031: DEFB $C3\r\n"
      u"LAB4032: DEFB $10\r\n";
  String joined;
  // SplitLines drops the CRLFs, so they are added back to rebuild the whole text.
  for (const String& l : lines) joined += l + u"\r\n";
  EXPECT_EQ(platform::NarrowToBytes(joined), platform::NarrowToBytes(expected));
}

TEST_F(DisassemblerTest, StartAddressComesFromTheSetting) {
  core::g_disassemblerAddress = 0x8000;
  std::vector<String> lines = core::SplitLines(Disassemble(std::string("\x10\xFE", 2)));
  // Six header lines and one instruction line.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], u";Start address: 32768 ($8000)");
  EXPECT_EQ(lines[6], u"LAB8000: DJNZ 08000H");
  // The run copies the setting into g_disasmStartAddress, which FormatRelativeTarget uses.
  EXPECT_EQ(g_disasmStartAddress, 0x8000);
}

TEST_F(DisassemblerTest, NothingPastTheEndOfTheFileIsRead) {
  // What an earlier build left in the image must not complete an instruction.
  for (int i = 0; i < 16; i++) g_memoryImage[static_cast<size_t>(i)] = 0x46;
  // If the stale $46 bytes were read, this byte would become LD A,$46; it stays data instead.
  EXPECT_EQ(Body(Disassemble("\x3E")), (std::vector<std::string>{"LAB4000: DEFB $3E"}));
  // DD CB 05 lacks its fourth byte, so DD becomes data and CB 05 decodes on its own as RLC L.
  EXPECT_EQ(Body(Disassemble("\xDD\xCB\x05")),
            (std::vector<std::string>{"LAB4000: DEFB $DD", "LAB4001: RLC L"}));
  EXPECT_EQ(Body(Disassemble("\xED")), (std::vector<std::string>{"LAB4000: DEFB $ED"}));
  // An empty file gives the header only.
  EXPECT_EQ(Body(Disassemble("")), std::vector<std::string>{});
}

TEST_F(DisassemblerTest, WithoutTheTableEveryByteIsData) {
  // Clearing the globals drops the opcode table, so 3E 05 becomes two DEFB lines; 5 shows in
  // decimal because it is below 10.
  InitAssemblerGlobals();
  EXPECT_EQ(Body(Disassemble("\x3E\x05")),
            (std::vector<std::string>{"LAB4000: DEFB $3E", "LAB4001: DEFB 5"}));
}

TEST_F(DisassemblerTest, CorruptTableEntriesAreData) {
  // Entry 0 with an unknown mnemonic, entry 1 with an unknown operand kind.
  InitAssemblerGlobals();
  std::string table("\xC8\x00\x00\x00\x01\x40\x00\x00", 8);
  ASSERT_TRUE(platform::WriteFileBytes(folder_ + "/dataistr.dat", table));
  // The tables are reloaded from the scratch folder that holds the eight bytes above.
  LoadInstructionAndKeyTablesFrom(folder_);
  // Both bytes fall back to DEFB instead of producing a line with an unknown mnemonic or operand.
  EXPECT_EQ(Body(Disassemble(std::string("\x00\x01", 2))),
            (std::vector<std::string>{"LAB4000: DEFB 0", "LAB4001: DEFB 1"}));
}

TEST_F(DisassemblerTest, UnusableInput) {
  // A missing file yields empty text, with no header at all.
  EXPECT_EQ(DisassembleBinaryFile(PathOf("missing.bin")), u"");
  std::filesystem::create_directory(folder_ + "/folder.bin");
  // A directory can be named but not read, so the header carries the error text.
  String folderText = DisassembleBinaryFile(PathOf("folder.bin"));
  EXPECT_TRUE(core::Contains(folderText, u";The file cannot be read"))
      << platform::ToPrintable(folderText);

  // One byte over the image size gives the path line, then the size error, and no instructions.
  String large = Disassemble(std::string(kMemoryImageSize + 1, '\0'), "large.rom");
  EXPECT_EQ(platform::NarrowToBytes(large),
            platform::NarrowToBytes(u";" + PathOf("large.rom") +
                                    u"\r\n\r\n;The file is too large to disassemble: 1048577 "
                                    u"bytes, at most 1048576\r\n"));
  // A file of exactly the image's size is decoded.
  String full = Disassemble(std::string(kMemoryImageSize, '\0'), "full.rom");
  // kMemoryImageSize is 1048576 here, so the last byte sits at $4000+$FFFFF = $103FFF. The label
  // keeps four hex digits: LAB3FFF.
  EXPECT_TRUE(core::EndsWith(full, u"LAB3FFF: NOP\r\n"));
}

TEST_F(DisassemblerTest, BackslashSeparatorsAreAccepted) {
  Disassemble(std::string(1, '\0'), "nop.bin");
  // The file written with a slash is reopened through a backslash, and the header repeats the path
  // exactly as given.
  String path = core::FromAscii(folder_) + u"\\nop.bin";
  std::vector<String> lines = core::SplitLines(DisassembleBinaryFile(path));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], u";" + path);
  EXPECT_EQ(lines[6], u"LAB4000: NOP");
}

// A line break in the file's name would end the header's comment: the
// header shows it as \x0A, so the text still assembles.
TEST_F(DisassemblerTest, TheHeaderKeepsALineBreakOfThePathInItsComment) {
  Disassemble(std::string(1, '\0'), "a\nb.bin");
  std::vector<String> lines = core::SplitLines(DisassembleBinaryFile(PathOf("a\nb.bin")));
  ASSERT_EQ(lines.size(), 7u);
  // The newline in the name appears as the four characters \x0A.
  EXPECT_EQ(lines[0], u";" + PathOf("a\\x0Ab.bin"));
  EXPECT_EQ(lines[6], u"LAB4000: NOP");
}

// ---- Round trips through pasmo ----------------------------------------------

// The disassembly as a pasmo source: pasmo needs the origin.
std::string PasmoSource(const String& disassembly) {
  // The labels start at $4000, so pasmo must place the code there to rebuild the same bytes.
  return " ORG 04000H\n" + platform::NarrowToBytes(disassembly);
}

TEST_F(DisassemblerTest, RandomBytesReassembleToTheSameBytes) {
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  // A fixed seed makes every run draw the same bytes, so a failure repeats.
  std::mt19937 random(20240305);
  for (int round = 0; round < 8; round++) {
    std::string bytes(2000 + round, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 255);
    // Encodings that only repeat a standard one would reassemble differently.
    for (size_t i = 0; i + 1 < bytes.size(); i++)
      if (static_cast<unsigned char>(bytes[i]) == 0xED &&
          isa_test::CanonicalEntry(512 + static_cast<unsigned char>(bytes[i + 1])) !=
              512 + static_cast<unsigned char>(bytes[i + 1]))
        bytes[i + 1] = 0;
    // The bytes are disassembled, the origin is prefixed and pasmo reassembles the text.
    // FirstDifference is empty when the rebuilt bytes match.
    isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(PasmoSource(Disassemble(bytes)));
    ASSERT_TRUE(pasmo.ok) << pasmo.messages;
    ASSERT_EQ(isa_test::FirstDifference(pasmo.bytes, bytes), "") << "round " << round;
  }
}

TEST_F(DisassemblerTest, EveryInstructionReassembles) {
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  // Standard encodings first; the duplicates, which reassemble as the standard
  // encoding and may be shorter, last so that no relative jump moves.
  std::string bytes, expected, duplicates, duplicatesExpected;
  // Entries whose mnemonic is 0 hold no instruction and are skipped.
  for (int e = 0; e < kOpcodeEntryCount; e++) {
    if (GetOpcodeEntry(e).mnemonic == 0) continue;
    // Each entry's own sample goes into the input. The expectation is the canonical entry's sample
    // for the same e, which is the same bytes when e is standard.
    int canonical = isa_test::CanonicalEntry(e);
    (canonical == e ? bytes : duplicates) += isa_test::MakeSample(e, e).bytes;
    (canonical == e ? expected : duplicatesExpected) += isa_test::MakeSample(canonical, e).bytes;
  }
  String text = Disassemble(bytes + duplicates);
  // Every used table entry must decode as an instruction; none may fall back to data.
  EXPECT_FALSE(core::Contains(text, u"DEFB"));
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(PasmoSource(text));
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  EXPECT_EQ(isa_test::FirstDifference(pasmo.bytes, expected + duplicatesExpected), "");
}

// ---- Cross-check with z80dasm ---------------------------------------------------

// Lower case, every number as a decimal value, "$+n" of a relative jump as
// the absolute target, SLI as SLL.
std::string Normalise(const std::string& text, int address) {
  std::string in, out;
  // The text is lower-cased first, so the scans below only need lower-case forms such as 'h' and
  // "sli ".
  for (char c : text) in += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only a leading SLI mnemonic is renamed.
  if (in.rfind("sli ", 0) == 0) in = "sll " + in.substr(4);
  for (size_t i = 0; i < in.size();) {
    char c = in[i];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      size_t j = i;
      // Identifiers, including an apostrophe as in af', are copied whole, so the letters of ix or
      // af' never start a number.
      while (j < in.size() && (std::isalnum(static_cast<unsigned char>(in[j])) || in[j] == '\''))
        j++;
      out += in.substr(i, j - i);
      i = j;
    } else if (c == '$' && i + 1 < in.size() && (in[i + 1] == '+' || in[i + 1] == '-')) {
      // A $ followed by a sign marks a relative target: the signed decimal is added to the
      // address, so $+18 at $4000 gives 16402.
      size_t j = i + 2;
      while (j < in.size() && std::isdigit(static_cast<unsigned char>(in[j]))) j++;
      int n = std::stoi(in.substr(i + 1, j - i - 1));
      out += std::to_string(address + n);
      i = j;
    } else if (c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      // A number starts at a digit or after $, and the hex digits are scanned. It is read as hex
      // if it had $ or ends in h, and the h is skipped: 07fh gives 127, $a gives 10, 003 is
      // decimal 3.
      size_t j = c == '$' ? i + 1 : i;
      size_t k = j;
      while (k < in.size() && std::isxdigit(static_cast<unsigned char>(in[k]))) k++;
      bool hex = c == '$' || (k < in.size() && in[k] == 'h');
      out += std::to_string(std::stol(in.substr(j, k - j), nullptr, hex ? 16 : 10));
      i = (k < in.size() && in[k] == 'h') ? k + 1 : k;
    } else {
      out += c;
      i++;
    }
  }
  return out;
}

TEST(DisassemblerNormalise, NumberForms) {
  EXPECT_EQ(Normalise("ld (ix-003h),07fh", 0), "ld (ix-3),127");
  EXPECT_EQ(Normalise("LD (IX-3),127", 0), "ld (ix-3),127");
  EXPECT_EQ(Normalise("jr nz,$+18", 0x4000), "jr nz,16402");
  EXPECT_EQ(Normalise("JR NZ,04012H", 0), "jr nz,16402");
  EXPECT_EQ(Normalise("LD A,$A", 0), "ld a,10");
  EXPECT_EQ(Normalise("sli (ix+005h)", 0), "sll (ix+5)");
  EXPECT_EQ(Normalise("ex af,af'", 0), "ex af,af'");
}

TEST_F(DisassemblerTest, SameInstructionsAsZ80dasm) {
  if (!isa_test::ToolInstalled("z80dasm")) GTEST_SKIP() << "z80dasm is not installed";
  std::string bytes;
  // Each sample's address and table entry are kept, to pair the lines of both disassemblers.
  std::vector<std::pair<int, int>> starts;  // address, entry
  for (int e = 0; e < kOpcodeEntryCount; e++) {
    if (GetOpcodeEntry(e).mnemonic == 0) continue;
    starts.push_back({0x4000 + static_cast<int>(bytes.size()), e});
    bytes += isa_test::MakeSample(e, e).bytes;
  }
  std::map<int, std::string> theirs = isa_test::DisassembleWithZ80dasm(bytes, 0x4000);
  std::map<int, std::string> ours;
  for (const std::string& line : Body(Disassemble(bytes)))
    ours[std::stoi(line.substr(3, 4), nullptr, 16)] = line.substr(9);
  int compared = 0;
  std::set<int> asData;
  for (auto [address, entry] : starts) {
    SCOPED_TRACE(isa_test::HexBytes(isa_test::MakeSample(entry, entry).bytes));
    ASSERT_TRUE(ours.count(address));
    ASSERT_TRUE(theirs.count(address)) << "z80dasm lost step at " << address;
    // Where z80dasm shows data, the entry is set aside instead of compared.
    if (theirs[address].rfind("defb", 0) == 0) {
      asData.insert(entry);
      continue;
    }
    EXPECT_EQ(Normalise(ours[address], address), Normalise(theirs[address], address));
    compared++;
  }
  // z80dasm shows only the ED duplicates of standard encodings as data.
  for (int entry : asData) EXPECT_NE(isa_test::CanonicalEntry(entry), entry) << entry;
  // Fails if too few instructions were actually compared, for example when most were skipped as
  // data.
  EXPECT_GT(compared, 790);
}

}  // namespace
