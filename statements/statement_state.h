#pragma once
// State of the statement compilers that lives for one build.
#include <map>
#include <vector>

#include "platform/text.h"

namespace statements {

constexpr int kForStackCapacity = 100;

extern std::vector<String> g_forStack;
extern int g_forStackTop;
extern int g_ifCounter;
extern int g_forCounter;

// The labels that the IF heads of the current source line jump to when their
// condition is false, outermost first; the line's ENDIF defines them all.
extern std::vector<String> g_ifLabels;

// The source line that loaded each song and effect number in the current
// page: a number loaded twice would define its labels twice.
extern std::map<int, int> g_pageSongLines, g_pageEffectLines;

void InitStatementGlobals();
// Loop and block state back to the start of a build.
void ResetStatementBuildState();

}  // namespace statements
