#pragma once
// State of the statement compilers that lives for one build.
#include <vector>

#include "platform/text.h"

namespace statements {

constexpr int kForStackCapacity = 100;

extern std::vector<String> g_forStack;
extern int g_forStackTop;
extern int g_ifCounter;
extern int g_forCounter;

void InitStatementGlobals();

}  // namespace statements
