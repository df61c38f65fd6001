#include "statements/statement_state.h"

namespace statements {

std::vector<String> g_forStack;
int g_forStackTop, g_ifCounter, g_forCounter, g_songCount;
String g_songList;

void InitStatementGlobals() {
  g_forStack.assign(kForStackCapacity, String());
  g_forStackTop = g_ifCounter = g_forCounter = g_songCount = 0;
  g_songList.clear();
}

}  // namespace statements
