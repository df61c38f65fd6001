#include "driver/stack_check.h"

#include <algorithm>
#include <vector>

#include "core/asm_lines.h"
#include "core/dim.h"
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

String WhereToMoveIt() {
  return u"; move the stack (-STACK= on the command line, or Stack Pointer ADDRESS in the settings; $D800 by "
         u"default)";
}

struct Memory {
  String name;
  long start, end;  // [start, end) in the 64 KB address space
};

// Each declared variable and array with the memory it takes. An array's
// entry gives the whole array; its elements' entries lie inside it. A STRING
// keeps the room of the length at its Dim.
std::vector<Memory> DeclaredMemory() {
  std::vector<Memory> memory;
  for (int i = kFixedVariableCount; i < g_variableCount; ++i) {
    size_t s = static_cast<size_t>(i);
    const String& name = g_varNames[s];
    if (name.find(u'(') != String::npos) continue;
    long size = g_varTypes[s] == kStringType ? DeclaredStringLength(name) + 1 : TypeSizeOfCode(g_varTypes[s]);
    if (g_varDimCount[s] > 0) size *= g_varFirstDim[s];
    if (g_varDimCount[s] > 1) size *= g_varSecondDim[s];
    long start = kVariableAreaStart + static_cast<long>(g_varAddresses[s]);
    if (size > 0) memory.push_back({name, start, start + size});
  }
  return memory;
}

}  // namespace

String StackPlacementWarning() {
  const long top = g_stackAddress == 0 ? 0x10000 : g_stackAddress;
  const long first = top - 1;  // the first byte the stack writes
  const String stack = u"the stack below its top " + HexOperand(g_stackAddress);
  if (first < kVariableAreaStart)
    return stack + u" would lie in ROM or the program's page (below $8000), where nothing can be stored: the "
                   u"program fails at its first call" + WhereToMoveIt();
  if (first >= kSystemAreaStart)
    return stack + u" would overwrite the system area ($F380-$FFFF: the BIOS's variables and hooks)" +
           WhereToMoveIt();
  // The variable the stack reaches first: the one that ends highest below
  // the top.
  const Memory* reached = nullptr;
  const std::vector<Memory> memory = DeclaredMemory();
  for (const Memory& m : memory) {
    if (!Overlaps(m.start, m.end, top)) continue;
    if (!reached || std::min(m.end, top) > std::min(reached->end, top)) reached = &m;
  }
  if (reached) {
    const Memory& m = *reached;
    String where = m.end >= top ? u"lies inside " : u"lies " + IntToText(top - m.end) + u" bytes above ";
    return u"the stack's top " + HexOperand(g_stackAddress) + u" " + where + m.name + u" (" + HexOperand(m.start) +
           u"-" + HexOperand(m.end - 1) + u"), which the stack overwrites as the program runs" + WhereToMoveIt();
  }
  const bool sound = g_musicPlayerImported || g_effectPlayerImported || g_songCount > 0;
  const long workEnd = sound ? kSoundAreaEnd : kWorkAreaEnd;
  if (Overlaps(kWorkAreaStart, workEnd, top))
    return stack + u" would overwrite the runtime's work areas ($C040-" + HexOperand(workEnd - 1) +
           u": scratch cells, buffers, the page switch and interrupt code" +
           (sound ? u", the songs, effects and players" : u"") + u")" + WhereToMoveIt();
  return String();
}

}  // namespace driver
