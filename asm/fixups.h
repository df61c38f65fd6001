#pragma once
// Cross-page fix-ups: after the last page is assembled, the address of each
// requested label of another page goes into the operand left as $0000.
namespace assembler {

// Label mode 1 (named labels) and 0 (numbered lines). Each returns the
// number of requests whose label was not found; those are build errors,
// listed in g_asmErrors, and set core::g_buildFailed.
int ApplyNamedPageFixups();
int ApplyNumberedPageFixups();
// Either kind, whatever the page's style: a label name finds a named label, a
// number a line of a numbered page. Errors also go to g_asmErrorList with the
// place of the request.
int ApplyPageFixups();

}  // namespace assembler
