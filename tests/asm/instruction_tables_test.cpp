/*
 * Checks the assembler's opcode and key tables: the fixed name tables, how
 * LoadInstructionAndKeyTablesFrom reads the two data files from a folder, the shipped data files
 * themselves, the tool that generates the instruction file, and pasmo's encoding of every decoded
 * entry. LoaderTest writes hand-made files into a fresh scratch folder for each test and loads
 * them from there. ShippedTables loads the build's real data folder before each test. Loader tests
 * overwrite the global tables, so TearDown reloads the real ones.
 */
#include "asm/instruction_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "asm/asm_state.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"
#include "isa_support.h"
#include "platform/files.h"

using namespace assembler;
using isa_test::MakeScratchFolder;

namespace {

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from freshly initialised assembler globals, so only this test's own files decide what
    // gets loaded.
    InitAssemblerGlobals();
    folder_ = MakeScratchFolder("loader");
  }
  // The tables a test loaded are not the next test's: the real ones go back.
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    isa_test::LoadRealTables();
  }
  void Write(const std::string& name, const std::string& bytes) {
    // An ASSERT inside a helper only returns from the helper, so the test keeps running after a
    // failed write.
    ASSERT_TRUE(platform::WriteFileBytes(platform::JoinPath(folder_, name), bytes));
  }
  void Load() { LoadInstructionAndKeyTablesFrom(folder_); }
  std::string folder_;
};

// Pins names to ids, so reordering either table changes what these ids mean. The loop also
// requires the seven operand templates, kKindByte through kKindIndexedY, to be consecutive kinds
// in exactly this order.
TEST(NameTables, IdsTheEncoderReliesOn) {
  EXPECT_EQ(g_mnemonics[kMnemonicNone], u"--");
  EXPECT_EQ(g_mnemonics[kMnemonicDjnz], u"DJNZ");
  EXPECT_EQ(g_mnemonics[kMnemonicJr], u"JR");
  EXPECT_EQ(g_mnemonics[kMnemonicRst], u"RST");
  EXPECT_EQ(g_mnemonics[kMnemonicIm], u"IM");
  EXPECT_EQ(g_mnemonics[kMnemonicBit], u"BIT");
  EXPECT_EQ(g_mnemonics[kMnemonicRes], u"RES");
  EXPECT_EQ(g_mnemonics[kMnemonicSet], u"SET");
  EXPECT_EQ(g_mnemonics[68], u"SLL");
  EXPECT_EQ(g_operandNames[kKindAfShadow], u"AF'");
  EXPECT_EQ(g_operandNames[kKindIxHigh], u"IXh");
  EXPECT_EQ(g_operandNames[kKindIyLow], u"IYl");
  EXPECT_EQ(g_operandNames[3], u"C");
  EXPECT_EQ(g_operandNames[29], u"0");
  EXPECT_EQ(g_operandNames[43], u"38H");
  EXPECT_EQ(g_operandNames[50], u"(C)");
  const char16_t* templates[] = {u"nn", u"nnnn", u"(nn)", u"(nnnn)", u"o", u"(IX+o)", u"(IY+o)"};
  for (int k = kKindByte; k <= kKindIndexedY; k++)
    EXPECT_EQ(g_operandNames[static_cast<size_t>(k)], templates[k - kKindByte]);
}

// A set drops duplicates, so equal sizes mean every name occurs once, compared case-sensitively.
TEST(NameTables, NamesAreUnique) {
  EXPECT_EQ(std::set<String>(g_mnemonics.begin(), g_mnemonics.end()).size(), g_mnemonics.size());
  EXPECT_EQ(std::set<String>(g_operandNames.begin(), g_operandNames.end()).size(),
            g_operandNames.size());
}

// Each entry is four bytes: the mnemonic, two operand kinds (the third byte is kind2), then a
// length byte read as (byte & 3) + 1. So 0x00 gives 1, 0x03 and 0xFF give 4, and 0xFE gives 3.
TEST_F(LoaderTest, OnlyTheLowTwoBitsOfTheLengthByteCount) {
  Write("dataistr.dat", std::string("\x02\x01\x33\x00" "\xFF\xFE\xFD\x03" "\x01\x00\x00\xFF"
                                    "\x01\x00\x00\xFE", 16));
  Load();
  EXPECT_EQ(GetOpcodeEntry(0).length, 1);
  EXPECT_EQ(GetOpcodeEntry(1).length, 4);
  EXPECT_EQ(GetOpcodeEntry(2).length, 4);
  EXPECT_EQ(GetOpcodeEntry(3).length, 3);
  // The other bytes are stored as they are.
  EXPECT_EQ(GetOpcodeEntry(0).kind2, 0x33);
  EXPECT_EQ(GetOpcodeEntry(1).mnemonic, 255);
  EXPECT_EQ(GetOpcodeEntry(1).kind2, 253);
}

// Six bytes fill entry 0 and half of entry 1. g_opcodeTable keeps one int per file byte, and the
// bytes the file lacks stay 0.
TEST_F(LoaderTest, ShortFileFillsTheEntriesItCovers) {
  Write("dataistr.dat", std::string("\x01\x00\x00\x00\x02\x01", 6));
  Load();
  EXPECT_EQ(GetOpcodeEntry(0).mnemonic, 1);
  EXPECT_EQ(g_opcodeTable[4], 2);
  EXPECT_EQ(g_opcodeTable[5], 1);
  EXPECT_EQ(g_opcodeTable[6], 0);
  EXPECT_EQ(g_opcodeTable[7], 0);  // the length byte was not in the file
}

// The table keeps its fixed size. The last entry still comes from the file, and the extra 100
// bytes are dropped.
TEST_F(LoaderTest, BytesPastTheTableAreIgnored) {
  Write("dataistr.dat", std::string(kOpcodeTableSize + 100, '\x01'));
  Load();
  EXPECT_EQ(g_opcodeTable.size(), static_cast<size_t>(kOpcodeTableSize));
  EXPECT_EQ(GetOpcodeEntry(kOpcodeEntryCount - 1).mnemonic, 1);
}

// Without dataistr.dat, even a valid key file leaves the key tables empty.
TEST_F(LoaderTest, WithoutTheInstructionFileNeitherTableIsFilled) {
  Write("datakeys.dat", "KEYA,1\r\n");
  Load();
  for (int v : g_opcodeTable) ASSERT_EQ(v, 0);
  EXPECT_EQ(g_keyNames[0], u"");
  EXPECT_EQ(g_keyCodes[0], u"");
}

// The reverse does not hold: a missing key file still leaves the opcode table loaded.
TEST_F(LoaderTest, MissingKeyFileLeavesOnlyTheKeysEmpty) {
  Write("dataistr.dat", std::string("\x01\x00\x00\x00", 4));
  Load();
  EXPECT_EQ(GetOpcodeEntry(0).mnemonic, 1);
  EXPECT_EQ(g_keyNames[0], u"");
}

TEST_F(LoaderTest, KeyLinesGiveNamesAndCodes) {
  Write("dataistr.dat", std::string(4, '\0'));
  // Line 0 empty, line 1 with leading blanks, line 2 with a letter, line 3
  // with a third part, line 4 without a comma, line 10 in the second row.
  Write("datakeys.dat",
        "\r\nTWO,   2\r\nLTR,x7\r\nTHIRD,8,99\r\nNOCOMMA\r\nS,32\r\n\r\n\r\n"
        "ROW1,1\r\n\r\nTEN,4\r\n");
  Load();
  EXPECT_EQ(g_keyNames[0], u"");
  EXPECT_EQ(g_keyCodes[0], u"");
  EXPECT_EQ(g_keyNames[1], u"TWO");
  EXPECT_EQ(g_keyCodes[1], u"2");
  EXPECT_EQ(g_keyNames[2], u"LTR");
  EXPECT_EQ(g_keyCodes[2], u"0");
  EXPECT_EQ(g_keyCodes[3], u"8");
  EXPECT_EQ(g_keyNames[4], u"");  // no value: skipped, still counted
  EXPECT_EQ(g_keyCodes[5], u"32");
  EXPECT_EQ(g_keyNames[8], u"ROW1");
  EXPECT_EQ(g_keyCodes[8], u"257");  // the empty line 0 still counts for the row
  EXPECT_EQ(g_keyCodes[10], u"260");
}

TEST_F(LoaderTest, KeyFileWithLineFeedsOnlyAndTooManyLines) {
  Write("dataistr.dat", std::string(4, '\0'));
  std::string keys;
  for (int i = 0; i < 120; i++)
    keys += "K" + std::to_string(i) + "," + std::to_string(1 << (i % 8)) + "\n";
  Write("datakeys.dat", keys);
  Load();
  EXPECT_EQ(g_keyNames[0], u"K0");
  EXPECT_EQ(g_keyNames[99], u"K99");
  EXPECT_EQ(g_keyCodes[99], u"3080");  // row 12, bit 3
  EXPECT_EQ(g_keyNames.size(), static_cast<size_t>(kKeyNameCapacity));
}

// ---- The shipped data files --------------------------------------------------

class ShippedTables : public ::testing::Test {
 protected:
  // Each test starts from the build's real data, whatever an earlier test loaded.
  void SetUp() override { isa_test::LoadRealTables(); }
};

// The entry index is the prefix group times 256 plus the opcode byte. Groups 1 to 6 are CB, ED,
// DD, DDCB, FD and FDCB, the same order PrefixBytes uses. In the DDCB and FDCB groups the byte is
// the one that follows the displacement.
TEST_F(ShippedTables, EntryIndexOfPrefixedInstructions) {
  struct Case {
    int entry;
    const char16_t* mnemonic;
    int kind1, kind2, length;
  } cases[] = {
      {1024 + 0x06, u"RLC", kKindIndexedX, 0, 4},  // DD CB d 06
      {1024 + 0x46, u"BIT", 29, kKindIndexedX, 4},  // DD CB d 46
      {1536 + 0xFE, u"SET", 36, kKindIndexedY, 4},  // FD CB d FE
      {1280 + 0x21, u"LD", 17, kKindWord, 4},       // FD 21
      {512 + 0xB0, u"LDIR", 0, 0, 2},               // ED B0
      {0x22, u"LD", kKindAddress, 12, 3},           // LD (nnnn),HL
      {0xD3, u"OUT", kKindPort, 1, 2},              // OUT (n),A
      {0x18, u"JR", kKindRelative, 0, 2},
      {256 + 0x36, u"SLL", 46, 0, 2},               // SLL (HL)
      {768 + 0x7C, u"LD", 1, kKindIxHigh, 2},       // LD A,IXh
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    OpcodeEntry e = GetOpcodeEntry(c.entry);
    EXPECT_EQ(g_mnemonics[static_cast<size_t>(e.mnemonic)], c.mnemonic);
    EXPECT_EQ(e.kind1, c.kind1);
    EXPECT_EQ(e.kind2, c.kind2);
    EXPECT_EQ(e.length, c.length);
  }
}

// Bare prefix bytes, a prefix following DD or FD, and unassigned ED or DDCB codes all have
// mnemonic 0, the mark of an undecoded entry.
TEST_F(ShippedTables, PrefixBytesAndBareDdFdStayUndecoded) {
  for (int entry : {0xCB, 0xDD, 0xED, 0xFD, 768 + 0x00, 768 + 0xDD, 1280 + 0xFD, 768 + 0xCB,
                    512 + 0x00, 512 + 0x70, 512 + 0x71, 512 + 0x4E, 1024 + 0x00, 1024 + 0x40})
    EXPECT_EQ(GetOpcodeEntry(entry).mnemonic, 0) << entry;
}

TEST_F(ShippedTables, EveryDuplicateEncodingComesAfterTheStandardOne) {
  // Encodings whose mnemonic and operand kinds an earlier entry has already:
  // an assembler taking the first match never picks them, the disassembler
  // still decodes them.
  std::set<int> expected = {0x63, 0x6B, 0x4C, 0x54, 0x5C, 0x64, 0x6C, 0x74,
                            0x7C, 0x55, 0x5D, 0x65, 0x6D, 0x75, 0x7D, 0x66, 0x76, 0x7E};
  std::set<int> shadowed;
  // Only ED entries may repeat an earlier entry's mnemonic and kinds, and their low bytes must
  // form exactly the expected set.
  for (int e = 0; e < kOpcodeEntryCount; e++)
    if (GetOpcodeEntry(e).mnemonic != 0 && isa_test::CanonicalEntry(e) != e) {
      EXPECT_EQ(e / 256, kGroupED) << e;
      shadowed.insert(e & 255);
    }
  EXPECT_EQ(shadowed, expected);
  // ED 63 repeats the unprefixed 0x22, LD (nnnn),HL. ED 7E repeats ED 5E, so a canonical entry
  // need not be unprefixed.
  EXPECT_EQ(isa_test::CanonicalEntry(512 + 0x63), 0x22);
  EXPECT_EQ(isa_test::CanonicalEntry(512 + 0x6B), 0x2A);
  EXPECT_EQ(isa_test::CanonicalEntry(512 + 0x7E), 512 + 0x5E);
}

// Every byte must be a valid index into g_mnemonics and g_operandNames, which the tests index
// directly, and an undecoded entry must carry no operand kinds.
TEST_F(ShippedTables, EveryCodeIsInRange) {
  for (int e = 0; e < kOpcodeEntryCount; e++) {
    OpcodeEntry x = GetOpcodeEntry(e);
    ASSERT_LT(x.mnemonic, kMnemonicCount) << e;
    ASSERT_LT(x.kind1, kOperandKindCount) << e;
    ASSERT_LT(x.kind2, kOperandKindCount) << e;
    if (x.mnemonic == 0) {
      ASSERT_EQ(x.kind1 + x.kind2, 0) << e;
    }
  }
}

// Keywords are upper-cased on both sides before comparing. Function names are compared as stored
// against the upper-cased name, so only a stored upper-case name can match.
static bool IsReservedWord(const String& name) {
  String upper = core::ToUpper(name);
  for (const String& k : core::g_keywords)
    if (core::ToUpper(k) == upper) return true;
  for (const String& f : core::g_builtinFunctionNames)
    if (f == upper) return true;
  return false;
}

TEST_F(ShippedTables, KeyNamesFollowTheMatrixRules) {
  auto text =
      platform::LoadFileBytes(platform::JoinPath(isa_test::BuildDataFolder(), "datakeys.dat"));
  ASSERT_TRUE(text);
  std::vector<String> lines = core::SplitLines(platform::WidenBytes(*text));
  ASSERT_EQ(lines.size(), 88u);  // rows 0 to 10, eight keys each
  std::set<String> seen;
  for (size_t i = 0; i < lines.size(); i++) {
    const String& name = g_keyNames[i];
    SCOPED_TRACE(platform::ToPrintable(name));
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(std::isalpha(name[0]));
    for (char16_t c : name) EXPECT_TRUE(c < 128 && std::isalnum(c));
    EXPECT_TRUE(seen.insert(core::ToUpper(name)).second) << "duplicate";
    EXPECT_FALSE(IsReservedWord(name));
    int row = static_cast<int>(i / 8), bit = static_cast<int>(i % 8);
    EXPECT_EQ(g_keyCodes[i], core::IntToText((1 << bit) | row * 256));
  }
  // Entries past the file's lines stay empty.
  EXPECT_EQ(g_keyNames[88], u"");
  EXPECT_EQ(g_keyNames[8 * 8], u"KEYSPACE");
  EXPECT_EQ(g_keyCodes[8 * 8], u"2049");
}

// Regenerates the instruction file from the instruction list and compares it byte for byte with
// the checked-in copy. The expected 7168 bytes are 7 groups of 256 entries of 4 bytes each.
TEST(Generator, CheckedInTableMatchesTheInstructionList) {
  std::string tool = isa_test::BuildFolder() + "/tools/make_dataistr";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "make_dataistr not built";
  std::string folder = MakeScratchFolder("generator");
  std::string out = folder + "/dataistr.dat", output;
  int code = isa_test::RunCommand(
      "'" + tool + "' '" + isa_test::ProjectPath("tools/z80_instructions.txt") + "' '" + out + "'",
      &output);
  ASSERT_EQ(code, 0) << output;
  auto generated = platform::LoadFileBytes(out);
  auto shipped = platform::LoadFileBytes(isa_test::ProjectPath("data/dataistr.dat"));
  ASSERT_TRUE(generated && shipped);
  EXPECT_EQ(generated->size(), 7168u);
  EXPECT_TRUE(*generated == *shipped) << "data/dataistr.dat is out of date: run make_dataistr";

  // Faulty lists are refused with the line that is wrong.
  struct Case {
    const char* line;
    const char* message;
  } faults[] = {
      {"--  00  NOP  2", "length 2"},
      {"XX  00  NOP  1", "unknown prefix group"},
      {"--  0G  NOP  1", "bad opcode byte"},
      {"--  00  NOOP 1", "unknown mnemonic"},
      {"--  3E  LD   A,n  2", "unknown operand 'n'"},
      {"--  00  NOP  1\n--  00  NOP  1", "already taken"},
  };
  for (const Case& f : faults) {
    // A comment line comes first, so it must be accepted and the fault lies in the line after it.
    // The tool must exit with 1 and name the list file in its message.
    platform::WriteFileBytes(folder + "/list.txt", std::string("# comment\n") + f.line + "\n");
    code = isa_test::RunCommand("'" + tool + "' '" + folder + "/list.txt' '" + folder + "/x.dat'",
                                &output);
    EXPECT_EQ(code, 1) << f.line;
    EXPECT_NE(output.find("list.txt:"), std::string::npos) << output;
    EXPECT_NE(output.find(f.message), std::string::npos) << output;
  }
  std::filesystem::remove_all(folder);
}

// ---- The table against an independent assembler -------------------------------

TEST_F(ShippedTables, EveryEntryAssemblesWithPasmoToItsOwnEncoding) {
  // Every decoded entry becomes one source line, and pasmo's output must equal the concatenated
  // expected bytes in entry order.
  if (!isa_test::ToolInstalled("pasmo")) GTEST_SKIP() << "pasmo is not installed";
  std::string source = " ORG 4000H\n", expected;
  std::vector<int> entries;
  for (int e = 0; e < kOpcodeEntryCount; e++) {
    OpcodeEntry x = GetOpcodeEntry(e);
    if (x.mnemonic == 0) continue;
    // The seed is the entry number, so operand values vary from entry to entry.
    isa_test::Sample own = isa_test::MakeSample(e, e);
    // The sample's byte count must equal the table's length for the entry, which checks the sample
    // builder against the table.
    ASSERT_EQ(own.bytes.size(), static_cast<size_t>(x.length)) << own.text;
    source += " " + own.text + "\n";
    // A duplicate encoding assembles as the standard one.
    expected += isa_test::MakeSample(isa_test::CanonicalEntry(e), e).bytes;
    entries.push_back(e);
  }
  EXPECT_GT(entries.size(), 800u);
  isa_test::PasmoResult pasmo = isa_test::AssembleWithPasmo(source);
  ASSERT_TRUE(pasmo.ok) << pasmo.messages;
  // On a mismatch, walks the entries in order and reports the first one whose bytes differ,
  // together with its source text.
  if (pasmo.bytes == expected) return;
  size_t at = 0;
  for (int e : entries) {
    std::string want = isa_test::MakeSample(isa_test::CanonicalEntry(e), e).bytes;
    // std::min stops substr from throwing when pasmo wrote fewer bytes than the walk has reached;
    // the short result then fails the assertion.
    std::string got = pasmo.bytes.substr(std::min(at, pasmo.bytes.size()), want.size());
    ASSERT_EQ(isa_test::HexBytes(got), isa_test::HexBytes(want)) << isa_test::MakeSample(e, e).text;
    at += want.size();
  }
  // Reached only when every entry's bytes matched but pasmo wrote extra bytes after them.
  FAIL() << "pasmo wrote " << pasmo.bytes.size() << " bytes, expected " << expected.size();
}

}  // namespace
