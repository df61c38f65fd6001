#include "driver/stack_check.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/format.h"
#include "core/globals.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"
#include "core/variables.h"

namespace driver {

using namespace core;

namespace {

// Scratch cells, buffers, the page switch and interrupt code and the page
// bytes at $CCFE-$CCFF; the song and effect records and the players' code
// follow up to $D0BF when the program has music or effects.
constexpr long kWorkAreaStart = g_tempStringBase;  // $C040
constexpr long kWorkAreaEnd = 0xCD00;
constexpr long kSoundAreaEnd = kHighRamFloor;      // $D0C0

bool Overlaps(long start, long end, long top) { return start < top && end > top - kStackReserve; }

String Hex(long address) { return u"$" + FormatHex4(address); }

String WhereToMoveIt() {
  return u"; move the stack (-STACK= on the command line, or Stack Pointer ADDRESS in the settings; $D800 by "
         u"default)";
}

int ElementSize(int type) {
  switch (type) {
    case kByteType: return 1;
    case kIntType: return 2;
    case kStringType: return g_maxStringLength + 1;
    default: return 4;
  }
}

// Each declared name (an array's elements under the array's name) with the
// memory its entries take, [start, end) in the 64 KB address space.
std::map<String, std::pair<long, long>> DeclaredMemory() {
  std::map<String, std::pair<long, long>> memory;
  for (int i = kFixedVariableCount; i < g_variableCount; ++i) {
    size_t s = static_cast<size_t>(i);
    // An array's own entry shares its first element's place.
    if (g_varDimCount[s] > 0) continue;
    String name = g_varNames[s].substr(0, g_varNames[s].find(u'('));
    long start = kVariableAreaStart + static_cast<long>(g_varAddresses[s]);
    long end = start + ElementSize(g_varTypes[s]);
    auto [at, added] = memory.try_emplace(name, start, end);
    if (!added) {
      at->second.first = std::min(at->second.first, start);
      at->second.second = std::max(at->second.second, end);
    }
  }
  return memory;
}

}  // namespace

String StackPlacementWarning() {
  const long top = g_stackAddress == 0 ? 0x10000 : g_stackAddress;
  const long first = top - 1;  // the first byte the stack writes
  const String stack = u"the stack below its top " + Hex(g_stackAddress);
  if (first < kVariableAreaStart)
    return stack + u" would lie in ROM or the program's page (below $8000), where nothing can be stored: the "
                   u"program fails at its first call" + WhereToMoveIt();
  if (first >= kSystemAreaStart)
    return stack + u" would overwrite the system area ($F380-$FFFF: the BIOS's variables and hooks)" +
           WhereToMoveIt();
  // The variable the stack reaches first: the one that ends highest below
  // the top.
  const std::pair<const String, std::pair<long, long>>* reached = nullptr;
  std::map<String, std::pair<long, long>> memory = DeclaredMemory();
  for (const auto& entry : memory) {
    long start = entry.second.first, end = entry.second.second;
    if (!Overlaps(start, end, top)) continue;
    if (!reached || std::min(end, top) > std::min(reached->second.second, top)) reached = &entry;
  }
  if (reached) {
    long start = reached->second.first, end = reached->second.second;
    String where = end >= top ? u"lies inside " : u"lies " + IntToText(top - end) + u" bytes above ";
    return u"the stack's top " + Hex(g_stackAddress) + u" " + where + reached->first + u" (" + Hex(start) + u"-" +
           Hex(end - 1) + u"), which the stack overwrites as the program runs" + WhereToMoveIt();
  }
  const bool sound = g_musicPlayerImported || g_effectPlayerImported || g_songCount > 0;
  const long workEnd = sound ? kSoundAreaEnd : kWorkAreaEnd;
  if (Overlaps(kWorkAreaStart, workEnd, top))
    return stack + u" would overwrite the runtime's work areas ($C040-" + Hex(workEnd - 1) +
           u": scratch cells, buffers, the page switch and interrupt code" +
           (sound ? u", the songs, effects and players" : u"") + u")" + WhereToMoveIt();
  return String();
}

}  // namespace driver
