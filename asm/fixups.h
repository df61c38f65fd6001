#pragma once
// Cross-page fix-ups: after the last page is assembled, the address of each
// requested label of another page goes into the operand left as $0000.
namespace assembler {

// Pages of either style: a label name finds a named label, a number a line
// of a numbered page. Returns the number of requests whose label was not
// found; those are build errors, listed in g_asmErrors and g_asmErrorList
// (with the place of the request), and set core::g_buildFailed.
int ApplyPageFixups();

}  // namespace assembler
