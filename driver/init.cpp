/*
 * Gives the core, assembler, expression and statement globals their first values, in that order;
 * returns 0.
 */
#include "driver/init.h"

#include "asm/asm_state.h"
#include "core/globals.h"
#include "expr/expr_state.h"
#include "statements/statement_state.h"

namespace driver {

int InitGlobals() {
  core::InitCoreGlobals();
  assembler::InitAssemblerGlobals();
  expr::InitExprGlobals();
  statements::InitStatementGlobals();
  return 0;
}

}  // namespace driver
