#include "app/clipboard_window.h"

namespace app {

String WindowClipboard::GetText() {
  String text = get_ ? get_() : String();
  for (char16_t& c : text) c = static_cast<char16_t>(c & 0xFF);
  return text;
}

void WindowClipboard::SetText(const String& text) {
  if (set_) set_(text);
}

}  // namespace app
