// Assembler throughput: a large generated program (labels, data, equates and
// included files) assembled several times; prints lines per second.
//
//   asm_bench [--lines N] [--runs R] [--source-folder DIR] [--image FILE]
//
// The source goes to DIR (a temporary folder by default): main.asm with our
// "#include" lines and main_pasmo.asm with pasmo's INCLUDE lines, both using
// the same part files, so that tools/run-benchmarks.sh can time pasmo on it.
// The parts hold more code than 64 KB, so each is a page of a MegaROM at
// $4000 ("org 3x4000"); pasmo has no pages and places every part at 4000H
// over the one before. All parts assemble to the same bytes (only their
// label names differ), which --image writes for the caller to compare.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/instruction_tables.h"
#include "core/globals.h"
#include "driver/init.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLinesPerPart = 5000;

// One block of about 24 lines; names carry the part and block numbers.
void AppendBlock(std::string& out, int part, int block) {
  std::string p = "P" + std::to_string(part) + "_" + std::to_string(block);
  out += p + "_LOOP:  ld a,(ix+" + std::to_string(block % 100) + ")\n";
  out += "        add a," + std::to_string(block % 200) + "\n";
  out += "        ld (iy-" + std::to_string(block % 100) + "),a\n";
  out += "        ld hl," + p + "_DATA\n";
  out += "        ld de,BUFFER+" + std::to_string(block % 1000) + "\n";
  out += "        ld bc,COUNT\n";
  out += "        ldir\n";
  out += "        bit 3,(hl)\n";
  out += "        jr z," + p + "_SKIP\n";
  out += "        call " + p + "_SUB\n";
  out += p + "_SKIP:  dec b\n";
  out += "        djnz " + p + "_LOOP\n";
  out += "        cp 'A'\n";
  out += "        jp nz," + p + "_LOOP\n";
  out += "        ld (SCRATCH),hl\n";
  out += "        ld hl,(SCRATCH)\n";
  out += "        out (98H),a\n";
  out += p + "_SUB:   push hl\n";
  out += "        ex de,hl\n";
  out += "        sbc hl,de\n";
  out += "        pop hl\n";
  out += "        ret\n";
  out += p + "_DATA:  defb 1,2,3,4,'TEXT',0FFH ; a comment\n";
  out += "        defw " + p + "_LOOP,1234H\n";
}

constexpr int kLinesPerBlock = 24;

struct Source {
  fs::path folder;
  int lines = 0;
};

Source WriteSource(const fs::path& folder, int parts) {
  fs::create_directories(folder);
  // Our operands read a number with an operator after it as decimal (0C000H+5
  // is 5), so the source says BUFFER+5, which both assemblers read alike.
  std::string ours = "COUNT   equ 16\nSCRATCH equ 0C678H\nBUFFER  equ 0C000H\n", pasmo = ours;
  Source s{folder, 3};
  for (int part = 0; part < parts; ++part) {
    std::string text;
    int lines = 0;
    for (int block = 0; lines + kLinesPerBlock <= kLinesPerPart; ++block, lines += kLinesPerBlock)
      AppendBlock(text, part, block);
    std::string name = (folder / ("part" + std::to_string(part) + ".asm")).string();
    platform::WriteFileBytes(name, text);
    ours += "        org " + std::to_string(part) + "x4000\n#include " + name + "\n";
    pasmo += "        org 4000H\n        INCLUDE \"" + name + "\"\n";
    s.lines += lines + 2;
  }
  platform::WriteFileBytes((folder / "main.asm").string(), ours);
  platform::WriteFileBytes((folder / "main_pasmo.asm").string(), pasmo);
  return s;
}

double AssembleOnce(const String& text) {
  auto start = std::chrono::steady_clock::now();
  assembler::g_asmSourceText = text;
  assembler::g_codeStartAddress = 0x4000;
  core::g_currentPage = 0;
  for (int& c : assembler::g_pageLabelCounts) c = 0;
  assembler::AssembleProgram();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int lines = 60000, runs = 5;
  fs::path folder, image;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--lines") lines = std::atoi(argv[i + 1]);
    else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--source-folder") folder = argv[i + 1];
    else if (option == "--image") image = argv[i + 1];
  }
  int parts = std::max(1, (lines + kLinesPerPart - 1) / kLinesPerPart);
  if (parts > assembler::kPageCount) {
    std::fprintf(stderr, "at most %d lines: one part of %d lines in each of the %d pages\n",
                 assembler::kPageCount * kLinesPerPart, kLinesPerPart, assembler::kPageCount);
    return 2;
  }
  bool temporary = folder.empty();
  if (temporary) folder = fs::temp_directory_path() / ("vorlane_asm_bench_" + std::to_string(::getpid()));
  Source source = WriteSource(folder, parts);

  driver::InitGlobals();
  assembler::LoadInstructionAndKeyTables();
  String text = platform::LoadFileText((folder / "main.asm").string());
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) times.push_back(AssembleOnce(text));
  if (temporary) fs::remove_all(folder);
  if (!assembler::g_assemblySucceeded) {
    std::fprintf(stderr, "the benchmark source did not assemble:\n%s\n",
                 platform::NarrowToBytes(assembler::g_asmErrors).substr(0, 2000).c_str());
    return 1;
  }
  if (!image.empty()) {
    // The last part: its page's bytes from $4000 to where the assembly ended.
    size_t start = static_cast<size_t>(parts - 1) * assembler::kPageSize + 0x4000;
    std::string bytes;
    for (size_t i = start; i < start + static_cast<size_t>(assembler::g_asmPc - 0x4000); ++i)
      bytes += static_cast<char>(assembler::g_memoryImage[i]);
    platform::WriteFileBytes(image.string(), bytes);
  }
  std::sort(times.begin(), times.end());
  double best = times.front();
  std::printf("vorlane assembler: %d lines (%d statements) in %.3f s (best of %d): %.0f lines/s\n", source.lines,
              assembler::g_asmLineCount, best, runs, source.lines / best);
  return 0;
}
