#pragma once
// A fresh compiler state for tests that declare variables or compile
// statements: the tables created once, the per-build state reset per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/console.h"
#include "core/globals.h"
#include "core/project_paths.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "driver/batch_build.h"
#include "driver/init.h"
#include "platform/files.h"

class CompilerStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { driver::InitGlobals(); }

  void SetUp() override {
    using namespace core;
    // What a build starts from, whatever an earlier test compiled.
    driver::ResetBuildState();
    g_variableCount = g_equateCount = 0;
    InitVariableTable();
    g_nextVariableOffset = 0;
    g_labelCounter = 0;
    g_libraryFileCount = 0;
    g_extraPageCount = 0;
    g_maxStringLength = 15;
    g_compileErrorFlag = false;
    g_currentSourceLine = 0;
    g_batchMode = false;
    g_cmdProjectFile.clear();
    g_editorDocumentPath = nullptr;
    ConsoleClear();
  }

  // The message printed for the build's first error, without " in <line>".
  static String FirstError() {
    const String& t = core::g_consoleText.text;
    size_t p = t.rfind(u" in ");
    return p == String::npos ? t : t.substr(0, p);
  }

  static std::string FixtureFolder() { return std::string(VORLANE_TESTS_DIR) + "/core/fixtures"; }

  // A command-line build whose project file lies in the fixture folder.
  static void UseFixtureProject() {
    core::g_batchMode = true;
    core::g_cmdProjectFile = platform::WidenBytes(FixtureFolder() + "/game.msxproj");
  }
};
