/*
 * Declares the decomposition's tables with their fixed capacities; each table pairs with a count
 * of the entries in use.
 */
#pragma once
// Working tables of the expression decomposition.
#include <vector>

#include "platform/text.h"

namespace expr {

constexpr int kStepCapacity = 512;
// EncodeCalls starts the call count at 1, so slot 0 is never filled.
constexpr int kCallNameCapacity = 201;
constexpr int kAliasCapacity = 101;
constexpr int kRenameCapacity = 101;

extern std::vector<String> g_stepList;
extern int g_stepCount;
extern String g_stepText;
extern std::vector<String> g_callNames;
// For each open call, one more than its parenthesis depth; a ")" that brings it back to 1 closes
// the call.
extern std::vector<int> g_callNesting;
extern int g_callNameCount;
extern std::vector<String> g_aliasNames, g_aliasValues;
extern int g_aliasCount;
extern std::vector<String> g_renameFrom, g_renameTo;
extern int g_renameCount;

void InitExprGlobals();

}  // namespace expr
