// The VRAM, sprite, palette, VDP and keyboard routines on C-BIOS MSX2 in
// openMSX: addresses above 16 KB through register 14, the sprite tables the
// BIOS set up, a palette entry, and keys held and typed through openMSX.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/cartridge_support.h"
#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

TEST(VramCartridge, PagesSpritesPaletteAndKeys) {
  if (!e2e::EmulatorAvailable()) GTEST_SKIP() << "openMSX or C-BIOS is not installed";
  fs::path folder = fs::temp_directory_path() / ("vorlane_vram_e2e_" + std::to_string(::getpid()));
  std::string problem;
  std::string rom = e2e::BuildCartridge("vram_msx2.asm", folder, "vram", problem);
  ASSERT_FALSE(rom.empty()) << problem;
  fs::path tcl = folder / "keys.tcl", log = folder / "debug.txt";
  {
    std::ofstream out(tcl);
    out << "ext debugdevice\nset debugoutput {" << log.string() << "}\n"
        << "after time 7 { type_via_keybuf Q }\n"
        << "after time 8 { keymatrixdown 8 0x01 }\n"
        << "proc hexdump {f name start length} {\n"
        << "  binary scan [debug read_block VRAM $start $length] H* hex\n"
        << "  puts $f \"$name: $hex\"\n}\n"
        << "proc extra_dump {f} {\n"
        << "  hexdump $f page1 0x8010 1\n"
        << "  hexdump $f block 0xBFF8 16\n"
        << "  hexdump $f sprite 0x760C 4\n"
        << "  hexdump $f lines 0x7430 16\n"
        << "  binary scan [debug read_block {VDP palette} 8 2] H* hex\n"
        << "  puts $f \"palette: $hex\"\n}\n";
  }
  std::string output;
  int code = e2e::RunShell("'" + e2e::Runner() + "' --machine C-BIOS_MSX2 --tcl '" + tcl.string() + "' '" + rom +
                               "' 9 49152 6 2>&1",
                           output);
  std::ifstream debug(log);
  std::string stubs((std::istreambuf_iterator<char>(debug)), std::istreambuf_iterator<char>());
  fs::remove_all(folder);
  ASSERT_EQ(code, 0) << output;
  EXPECT_EQ(stubs, "");
  // Marker, space held (255), 'Q' typed, VDP(1) = register 1 of SCREEN 5
  // with 16 x 16 sprites, VDP(-2) = status register 2 (engine idle), VPEEK.
  EXPECT_NE(output.find("peek: 5A FF 51 E2"), std::string::npos) << output;
  EXPECT_NE(output.find(" 03\n"), std::string::npos) << output;
  EXPECT_NE(output.find("page1: a5"), std::string::npos) << output;
  EXPECT_NE(output.find("block: 0102030405060708090a0b0c0d0e0f10"), std::string::npos) << output;
  EXPECT_NE(output.find("sprite: 131b08"), std::string::npos) << output;  // y - 1, x + 32, pattern 2 x 4
  EXPECT_NE(output.find("lines: 89898989898989898989898989898989"), std::string::npos) << output;
  EXPECT_NE(output.find("palette: 7201"), std::string::npos) << output;
}

}  // namespace
