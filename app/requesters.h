#pragma once
// Modal questions and file choosers the shell asks of the platform. The
// window installs the in-window implementations; tests install fakes. With
// nothing installed a question is cancelled and a requester returns "".
#include "editor/input.h"
#include "platform/text.h"

namespace app {

class FileRequester {
 public:
  virtual ~FileRequester() = default;
  // filter: "Description:ext1,ext2;Other:ext3" (empty: every file). The
  // chosen path, or the empty text when cancelled.
  virtual String ReqFile(const String& title, const String& filter, bool save,
                         const String& initialPath) = 0;
};

extern FileRequester* g_fileRequester;

// 1 yes, 0 no, -1 cancel; through editor::g_messageBoxes.
int ReqConfirm(const String& title, const String& text, bool serious);
void ReqNotify(const String& title, const String& text, bool serious);
String ReqFile(const String& title, const String& filter, bool save, const String& initialPath);

}  // namespace app
