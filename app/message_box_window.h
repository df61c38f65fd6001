#pragma once
// Message boxes drawn inside the window, modal through g_modalHost. Keys:
// Enter or Space answers with the focused button (YES or OK at first), Esc
// cancels, Y and N answer yes and no, Tab and the arrows move the focus.
#include <vector>

#include "editor/input.h"
#include "platform/text.h"

namespace app {

class MessageBoxWindow : public editor::MessageBoxes {
 public:
  // 1 yes, 0 no, -1 cancel (also without a host or when the window closes).
  int ReqConfirm(const String& title, const String& text, bool serious) override;
  void ReqNotify(const String& title, const String& text, bool serious) override;

  struct Button {
    String caption;
    int answer = 0;
    int x = 0, y = 0, w = 0, h = 0;
  };
  // Where everything goes for the current window size.
  struct Layout {
    int x = 0, y = 0, w = 0, h = 0;
    int iconX = 0, iconY = 0;
    int textX = 0, textY = 0;
    std::vector<String> lines;
    std::vector<Button> buttons;
  };
  static Layout LayOut(const String& text, const std::vector<std::pair<String, int>>& buttons);
  static void Draw(const Layout& layout, const String& title, bool serious, int focus);

 private:
  int Ask(const String& title, const String& text, bool serious,
          const std::vector<std::pair<String, int>>& buttons, int escape);
};

}  // namespace app
