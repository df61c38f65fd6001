#include "statements/statement_state.h"

namespace statements {

std::vector<String> g_forStack;
int g_forStackTop, g_ifCounter, g_forCounter;
std::vector<String> g_ifLabels;

void InitStatementGlobals() {
  g_forStack.assign(kForStackCapacity, String());
  ResetStatementBuildState();
}

void ResetStatementBuildState() {
  g_forStackTop = g_ifCounter = g_forCounter = 0;
  g_ifLabels.clear();
}

}  // namespace statements
