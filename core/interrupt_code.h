#pragma once
// The generated program's timer-interrupt handler and the two player hooks.
// All three run from RAM copies, so each maps the page it needs around its
// call and maps the previous one back.
#include "platform/text.h"

namespace core {

// "@CALLINTR@": the handler CALLINTERRUPT (always).
String FillInterruptHandler(const String& text);
// "@CALLWYZPLAYER@": WYZPlayerCode when the music player is imported.
String FillWyzPlayerCall(const String& text);
// "@CALLMYPLAYER@": MYPlayerCode when the effect player is imported.
String FillMyPlayerCall(const String& text);

// Offsets of the music hook's per-interrupt entry in its RAM copy.
constexpr int kWyzLoopEntryRom = 36;
constexpr int kWyzLoopEntryDisk = 19;

}  // namespace core
