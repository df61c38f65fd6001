#pragma once
// Switching between the program pages that share the window $4000-$7FFF:
// the routine JumpPageCode (copied to RAM by the start-up code) and the
// statements CallPage and JumpPage that go through it.
#include "platform/text.h"

namespace core {

// "@PAGESHEADER@": JumpPageCode when the program imports pages, else nothing.
String FillPageSwitchCode(const String& text);

// CallPage page,label and JumpPage page,label. The target address is
// "$0000" with a ";REPLACE page@label" comment, patched after all pages are
// assembled.
String CompileCallPageStatement(const String& line);
String CompileJumpPageStatement(const String& line);

// Decimal byte that maps the page into $4000-$7FFF: 2 x page on ROM (first
// of its two 8 KB banks), page + 2 on disk (mapper segment); empty for any
// other target.
String PageByteText(int page);

// Entry points in the RAM copy of JumpPageCode.
constexpr int kPageJumpEntryRom = 31;
constexpr int kPageJumpEntryDisk = 16;

}  // namespace core
