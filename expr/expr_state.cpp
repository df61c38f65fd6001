/*
 * Defines the shared working tables of the expression decomposition. InitExprGlobals gives each
 * table its fixed capacity, so the scanner's bounds checks against each table's size find room.
 */
#include "expr/expr_state.h"

namespace expr {

std::vector<String> g_stepList;
int g_stepCount;
String g_stepText;
std::vector<String> g_callNames;
std::vector<int> g_callNesting;
int g_callNameCount;
std::vector<String> g_aliasNames, g_aliasValues;
int g_aliasCount;
std::vector<String> g_renameFrom, g_renameTo;
int g_renameCount;

void InitExprGlobals() {
  g_stepList.assign(kStepCapacity, String());
  g_callNames.assign(kCallNameCapacity, String());
  g_callNesting.assign(kCallNameCapacity, 0);
  g_aliasNames.assign(kAliasCapacity, String());
  g_aliasValues.assign(kAliasCapacity, String());
  g_renameFrom.assign(kRenameCapacity, String());
  g_renameTo.assign(kRenameCapacity, String());
  // Zeroing the counts makes every table read as empty while its entries keep their size.
  g_stepCount = g_callNameCount = g_aliasCount = g_renameCount = 0;
  g_stepText.clear();
}

}  // namespace expr
