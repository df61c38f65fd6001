/*
 * Defines the per-build statement state: InitStatementGlobals sizes the FOR stack to
 * kForStackCapacity entries, and ResetStatementBuildState zeroes the counters and empties the IF
 * labels and page maps.
 */
#include "statements/statement_state.h"

namespace statements {

std::vector<String> g_forStack;
int g_forStackTop, g_ifCounter, g_forCounter;
std::vector<String> g_ifLabels;

void InitStatementGlobals() {
  g_forStack.assign(kForStackCapacity, String());
  ResetStatementBuildState();
}

std::map<int, int> g_pageSongLines, g_pageEffectLines;

void ResetStatementBuildState() {
  g_forStackTop = g_ifCounter = g_forCounter = 0;
  g_ifLabels.clear();
  g_pageSongLines.clear();
  g_pageEffectLines.clear();
}

}  // namespace statements
