#include "statements/statement_state.h"

namespace statements {

std::vector<String> g_forStack;
int g_forStackTop, g_ifCounter, g_forCounter;

void InitStatementGlobals() {
  g_forStack.assign(kForStackCapacity, String());
  g_forStackTop = g_ifCounter = g_forCounter = 0;
}

}  // namespace statements
