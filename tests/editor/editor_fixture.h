#pragma once
// A fresh editor per test: one text box laid out in an 800 x 600 rectangle,
// fake clipboard and message boxes, and helpers that run updates with keys.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/console.h"
#include "editor/input.h"
#include "editor/sheet.h"
#include "editor/text_box.h"

namespace editor_test {

using namespace editor;

struct FakeClipboard : Clipboard {
  String text;
  String GetText() override { return text; }
  void SetText(const String& t) override { text = t; }
};

struct FakeMessageBoxes : MessageBoxes {
  int answer = 1;
  std::vector<std::pair<String, String>> confirms, notes;
  int ReqConfirm(const String& title, const String& text, bool) override {
    confirms.emplace_back(title, text);
    return answer;
  }
  void ReqNotify(const String& title, const String& text, bool) override { notes.emplace_back(title, text); }
};

class EditorTest : public ::testing::Test {
 public:
  static constexpr int X = 0, Y = 0, W = 800, H = 600;

  void SetUp() override {
    ResetEditorGlobals();
    g_clipboard = &clipboard;
    g_messageBoxes = &boxes;
    g_shellHooks = ShellHooks();
    core::ConsoleClear();
  }
  void TearDown() override {
    g_clipboard = nullptr;
    g_messageBoxes = nullptr;
    g_shellHooks = ShellHooks();
    ResetEditorGlobals();
  }

  // Text with the cursor (and an empty selection) at cursor, laid out once.
  void Set(const String& text, int cursor = 0) { Set(box, text, cursor); }
  static void Set(c_Mytextbox& b, const String& text, int cursor = 0) {
    b.SetText(text);
    b.cursor = b.anchor = b.selectionEnd = cursor;
    b.LayoutFrame(X, Y, W, H);
  }
  String Text() const { return box.GetText(); }
  // n copies of line, each followed by CR LF.
  static String Lines(const String& line, int n) {
    String text;
    for (int i = 0; i < n; ++i) text += line + u"\r\n";
    return text;
  }

  // One update: keys held during it (pressed when not held in the update
  // before), typed characters queued.
  void Update(std::initializer_list<int> held = {}, const String& typed = u"") {
    g_input.held.fill(false);
    for (int k : held) {
      g_input.held[k] = true;
      if (!heldBefore[k]) g_input.hits[k] += 1;
    }
    heldBefore = g_input.held;
    for (char16_t c : typed) g_input.Type(c);
    box.HandleKeyboard(X, Y, W, H);
    box.LayoutFrame(X, Y, W, H);
    g_input.EndUpdate();
    g_input.held.fill(false);
  }
  // Keys pressed and released again.
  void Press(std::initializer_list<int> keys) {
    Update(keys);
    Update();
  }
  void Type(const String& s) {
    for (char16_t c : s) Update({}, String(1, c));
  }

  c_Mytextbox box;
  std::array<bool, 256> heldBefore{};
  FakeClipboard clipboard;
  FakeMessageBoxes boxes;
};

}  // namespace editor_test
