#pragma once
// The editor's clipboard over the window's: text arrives decoded from UTF-8,
// and the documents hold bytes, so a character above 255 arrives as one
// "?" (never as pieces of its code). Text leaves with the line ends of the
// platform: LF here, CR LF on Windows.
#include <functional>

#include "editor/input.h"

namespace app {

class WindowClipboard : public editor::Clipboard {
 public:
  WindowClipboard(std::function<String()> get, std::function<void(const String&)> set)
      : get_(std::move(get)), set_(std::move(set)) {}
  String GetText() override;
  void SetText(const String& text) override;

 private:
  std::function<String()> get_;
  std::function<void(const String&)> set_;
};

}  // namespace app
