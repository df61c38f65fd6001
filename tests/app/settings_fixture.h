/*
 * Gives each test a fresh program state inside its own temporary folder. SetUp saves three
 * environment variables, points XDG_CONFIG_HOME and PATH into that folder, rebuilds the globals
 * and an empty sheet, and installs the two fakes as the global requesters. TearDown reverses this:
 * it clears the global hooks, drops the sheet, restores the variables and deletes the folder. The
 * helpers read and write files under the folder, and the settings file lives at the path below
 * config.
 */
#pragma once
// A fresh shell state per test: a private folder that is XDG_CONFIG_HOME and
// holds the test's documents, a PATH without emulators, fake message boxes
// and file requester, and the editor sheet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/emulator_configs.h"
#include "app/requesters.h"
#include "app/ui_state.h"
#include "driver/init.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "platform/files.h"

namespace settings_test {

namespace fs = std::filesystem;

// Answers in order; when they run out, the last one again (1 when none).
struct FakeMessageBoxes : editor::MessageBoxes {
  std::deque<int> answers;
  std::vector<std::pair<String, String>> confirms, notes;
  int ReqConfirm(const String& title, const String& text, bool) override {
    confirms.emplace_back(title, text);
    if (answers.empty()) return 1;
    int a = answers.front();
    // With answers {2, 0}, the calls return 2, then 0, then 0 again; the deque never drops its
    // last entry.
    if (answers.size() > 1) answers.pop_front();
    return a;
  }
  void ReqNotify(const String& title, const String& text, bool) override { notes.emplace_back(title, text); }
};

struct FakeFileRequester : app::FileRequester {
  String answer;
  std::vector<std::tuple<String, String, bool>> calls;  // title, filter, save
  String ReqFile(const String& title, const String& filter, bool save, const String&) override {
    calls.emplace_back(title, filter, save);
    return answer;
  }
};

class ShellStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs and tests apart, and remove_all clears anything a
    // crashed earlier run left behind.
    dir_ = fs::temp_directory_path() /
           ("vorlane_settings_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    Remember("XDG_CONFIG_HOME");
    Remember("PATH");
    Remember("HOME");
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("PATH", (dir_ / "bin").c_str(), 1);
    ResetState();
    editor::g_messageBoxes = &boxes;
    app::g_fileRequester = &requester;
  }
  void TearDown() override {
    editor::g_messageBoxes = nullptr;
    app::g_fileRequester = nullptr;
    app::g_emulatorDialogHooks = app::EmulatorDialogHooks();
    sheet_.reset();
    editor::ResetEditorGlobals();
    // Each variable gets back its value from SetUp, or is unset if it was absent then.
    for (auto& [name, value] : saved_)
      if (value.second)
        ::setenv(name.c_str(), value.first.c_str(), 1);
      else
        ::unsetenv(name.c_str());
    fs::remove_all(dir_);
  }

  // The state of a program that just started, with an empty editor sheet.
  void ResetState() {
    sheet_.reset();
    editor::ResetEditorGlobals();
    driver::InitGlobals();
    app::InitUiGlobals();
    sheet_ = std::make_unique<editor::c_Sheet>();
    sheet_->Init();
    // The fixture keeps ownership through sheet_, and slot 0 of the global table only points at
    // it.
    editor::g_editorSheets[0] = sheet_.get();
  }
  editor::c_Sheet& Sheet() { return *sheet_; }
  // After this, Sheet() dereferences a null pointer until ResetState runs again.
  void DropSheet() {
    sheet_.reset();
    editor::ResetEditorGlobals();
  }

  String Path(const std::string& name) const { return platform::WidenBytes((dir_ / name).string()); }
  String Write(const std::string& name, const std::string& bytes) const {
    // Writes the bytes raw, replacing any existing file, and returns the wide path for the
    // program's String APIs.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return Path(name);
  }
  std::string Read(const String& path) const {
    return platform::LoadFileBytes(platform::NarrowToBytes(path)).value_or("<none>");
  }
  // Lies under the XDG_CONFIG_HOME that SetUp points into the test folder.
  std::string SettingsPath() const { return (dir_ / "config" / "vorlane" / "settings.dat").string(); }

  FakeMessageBoxes boxes;
  FakeFileRequester requester;
  fs::path dir_;

 private:
  void Remember(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    // Stores whether the variable existed, so an empty value is told apart from an unset one.
    saved_.emplace_back(name, std::make_pair(std::string(v ? v : ""), v != nullptr));
  }
  std::unique_ptr<editor::c_Sheet> sheet_;
  std::vector<std::pair<std::string, std::pair<std::string, bool>>> saved_;
};

}  // namespace settings_test
