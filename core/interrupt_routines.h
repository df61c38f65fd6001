#pragma once
// User interrupt routines (StartInterrupt page,label). The routine may be
// called between any two instructions of the program, so it must leave
// every fixed RAM cell that the interrupted code may be using as it was:
// scratch variables, float cells and the float routines' work area, string
// buffers, the DATA pointer, the file and drawing parameters. StartInterrupt
// therefore points the interrupt at a wrapper: it saves on the stack the
// cells that the routine's code (and the code it reaches by GOTO and GOSUB
// in its page) names or that the library routines it calls use, calls the
// routine and restores them. A routine of plain assignments to variables
// saves nothing or a few words.
//
// The wrapper lives at the end of the routine's page when that page is
// compiled after (or is) the page of the StartInterrupt; otherwise at the end
// of the StartInterrupt's page, from where it calls the routine through the
// page-switch code.
#include <utility>
#include <vector>

#include "platform/text.h"

namespace core {

// Forgets every routine and page of the previous build.
void ResetInterruptRoutines();

// Where StartInterrupt must point: the page that holds the wrapper and the
// label text of its ";REPLACE page@label" fix-up.
struct InterruptWrapperPlace {
  int page = 0;
  String fixupLabel;
};
// Registers the routine at label (as written after the comma) of page, for a
// StartInterrupt of the page being compiled.
InterruptWrapperPlace RegisterInterruptRoutine(int page, const String& label);

// After a page's body: remembers the page's normalised lines and the code of
// each, and returns the wrappers that belong at the end of this page.
String InterruptWrappersAfterBody(const std::vector<String>& lines, const std::vector<String>& code);

// Fixed RAM ranges [first, end) that the assembly text names or that the
// library routines it calls use; sorted and merged.
std::vector<std::pair<int, int>> FixedMemoryTouched(const String& assembly);
// Code that pushes the ranges on the stack, and the code that pops them
// back (in the opposite order).
String SaveRangesCode(const std::vector<std::pair<int, int>>& ranges);
String RestoreRangesCode(const std::vector<std::pair<int, int>>& ranges);

}  // namespace core
