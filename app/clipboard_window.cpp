/*
 * Passes text between the editor and the window's clipboard callbacks, replacing characters above
 * 255 with '?' and, outside Windows, dropping each CR of a CR LF pair.
 */
#include "app/clipboard_window.h"

namespace app {

String WindowClipboard::GetText() {
  String text = get_ ? get_() : String();
  for (char16_t& c : text)
    if (c > 0xFF) c = u'?';
  return text;
}

void WindowClipboard::SetText(const String& text) {
  if (!set_) return;
#ifdef _WIN32
  set_(text);
#else
  String lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) lines.push_back(text[i]);
  set_(lines);
#endif
}

}  // namespace app
