#pragma once
// Small programs written by a test: the project's files in a scratch folder,
// built by the command-line build and run in openMSX.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace e2e {

// A scratch folder per test and process, removed when the object goes.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("vorlane_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ProgramFolder() { std::filesystem::remove_all(path_); }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  // Builds demo.msxproj as a cartridge; the build's exit code, its messages
  // in output.
  int Build(std::string& output) const {
    std::string program = std::string(VORLANE_BUILD_DIR) + "/vorlane";
    return RunShell("'" + program + "' '-FILEPROJ=" + File("demo.msxproj") + "' -TARGET=ROM 2>&1", output);
  }
  // Runs demo.rom with the runner's options and "SECONDS [ADDR LEN]".
  int Run(const std::string& options, const std::string& run, std::string& output) const {
    return RunShell("'" + Runner() + "' " + options + " '" + File("demo.rom") + "' " + run + " 2>&1", output);
  }

 private:
  std::filesystem::path path_;
};

// Source lines joined with CR LF.
inline std::string Program(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The numbers after "<key>:" on the runner's output line for key.
inline std::vector<int> OutputValues(const std::string& output, const std::string& key, int base = 10) {
  size_t at = output.find("\n" + key + ":");
  if (at == std::string::npos && output.compare(0, key.size() + 1, key + ":") == 0) at = static_cast<size_t>(-1);
  std::vector<int> values;
  if (at == std::string::npos) return values;
  size_t begin = at + 1 + key.size() + 1;
  std::istringstream line(output.substr(begin, output.find('\n', begin) - begin));
  std::string word;
  while (line >> word) values.push_back(std::stoi(word, nullptr, base));
  return values;
}

// What a program of two pages left on C-BIOS MSX2: the bytes read at the
// runner's address, the first bytes of VRAM in hexadecimal, the output.
struct Msx2Run {
  std::vector<int> peek;
  std::string vram;
  std::string output;
};

// Builds demo.msxproj (main) with its page1.msxproj (pageOne) as a Konami
// SCC cartridge and runs it with the runner's "SECONDS ADDR LEN"; the first
// vramBytes of VRAM are read when the time is up.
inline Msx2Run BuildAndRunTwoPages(const std::string& name, const std::string& main, const std::string& pageOne,
                                   int vramBytes, const std::string& run) {
  Msx2Run result;
  ProgramFolder folder(name);
  folder.Write("demo.msxproj", main);
  folder.Write("page1.msxproj", pageOne);
  folder.Write("dump.tcl", "proc extra_dump {f} {\n  binary scan [debug read_block VRAM 0 " +
                               std::to_string(vramBytes) + "] H* hex\n  puts $f \"vram: $hex\"\n}\n");
  std::string output;
  EXPECT_EQ(folder.Build(output), 0) << output;
  if (::testing::Test::HasFailure()) return result;
  EXPECT_EQ(folder.Run("--machine C-BIOS_MSX2 --romtype KonamiSCC --tcl '" + folder.File("dump.tcl") + "'", run,
                       result.output),
            0)
      << result.output;
  result.peek = OutputValues(result.output, "peek", 16);
  size_t at = result.output.find("vram: ");
  if (at != std::string::npos) result.vram = result.output.substr(at + 6, result.output.find('\n', at) - at - 6);
  return result;
}

// Little-endian word at index i of bytes.
inline int WordAt(const std::vector<int>& bytes, size_t i) { return bytes.at(i) + 256 * bytes.at(i + 1); }

// A form beside its twin (variables for its numbers, or the element it
// must name): each one's lines ("\n" between them) leave the row's value in
// the INT variable C.
struct TwinRow {
  const char* form;
  const char* twin;
  int value;  // worked out by hand
};

// The INT values that the rows' forms (or their twins) leave, built as one
// cartridge and run on C-BIOS MSX1: R(i) takes row i's C, and R lies at
// $8000, the first variable. The declarations must declare C as an INT.
// Empty when the build fails (the failure is reported).
inline std::vector<int> RunTwinRows(const std::string& name, const std::vector<std::string>& declarations,
                                    const std::vector<std::string>& setup, const std::vector<TwinRow>& rows,
                                    bool forms, std::string& output) {
  std::vector<std::string> lines = {"Dim R(" + std::to_string(rows.size()) + ") As Int"};
  lines.insert(lines.end(), declarations.begin(), declarations.end());
  lines.push_back("Start:");
  for (const std::string& line : setup) lines.push_back("  " + line);
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string text = forms ? rows[i].form : rows[i].twin;
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 3) text.replace(at, 1, "\r\n  ");
    lines.push_back("  C = 0");
    lines.push_back("  " + text);
    lines.push_back("  R(" + std::to_string(i) + ") = C");
  }
  lines.push_back("Done: Goto Done");
  ProgramFolder folder(name);
  folder.Write("demo.msxproj", Program(lines));
  std::vector<int> values;
  EXPECT_EQ(folder.Build(output), 0) << output;
  if (::testing::Test::HasFailure()) return values;
  EXPECT_EQ(folder.Run("", "10 32768 " + std::to_string(2 * rows.size()), output), 0) << output;
  const std::vector<int> bytes = OutputValues(output, "peek", 16);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) values.push_back(static_cast<int16_t>(WordAt(bytes, i)));
  return values;
}

// Each row's form and its twin leave the value worked out by hand.
inline void ExpectFormsAndTwins(const std::string& name, const std::vector<std::string>& declarations,
                                const std::vector<std::string>& setup, const std::vector<TwinRow>& rows) {
  std::string formsOutput, twinsOutput;
  const std::vector<int> forms = RunTwinRows(name + "_forms", declarations, setup, rows, true, formsOutput);
  const std::vector<int> twins = RunTwinRows(name + "_twins", declarations, setup, rows, false, twinsOutput);
  ASSERT_EQ(forms.size(), rows.size()) << formsOutput;
  ASSERT_EQ(twins.size(), rows.size()) << twinsOutput;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(forms[i], rows[i].value) << rows[i].form;
    EXPECT_EQ(twins[i], rows[i].value) << rows[i].twin;
  }
}

}  // namespace e2e
