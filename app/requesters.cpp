/*
 * Forwards message boxes and file requests to editor::g_messageBoxes and g_fileRequester,
 * answering -1, doing nothing or returning an empty path when the matching pointer is null.
 */
#include "app/requesters.h"

namespace app {

FileRequester* g_fileRequester = nullptr;

int ReqConfirm(const String& title, const String& text, bool serious) {
  return editor::g_messageBoxes ? editor::g_messageBoxes->ReqConfirm(title, text, serious) : -1;
}

void ReqNotify(const String& title, const String& text, bool serious) {
  if (editor::g_messageBoxes) editor::g_messageBoxes->ReqNotify(title, text, serious);
}

String ReqFile(const String& title, const String& filter, bool save, const String& initialPath) {
  return g_fileRequester ? g_fileRequester->ReqFile(title, filter, save, initialPath) : String();
}

}  // namespace app
