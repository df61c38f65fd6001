#include "asm/fixups.h"

#include <algorithm>

#include "asm/asm_state.h"
#include "core/conversions.h"
#include "core/globals.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

void ReportUnresolved(int i, const String& label, int page) {
  String message = label + u" ---> Label not exist in page " + core::IntToText(page);
  g_asmErrors += u"-->  " + message + u"\r\n";
  AsmError e = g_fixupOrigins[static_cast<size_t>(i)];
  e.message = message;
  g_asmErrorList.push_back(e);
  g_assemblySucceeded = false;
  core::g_buildFailed = true;
}

// A line number as the page-label table holds it: an Int (the wrappers of
// interrupt routines take ten-digit numbers).
bool IsNumber(const String& text) {
  if (text.empty() || text.size() > 10 ||
      !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    return false;
  long long value = 0;
  for (char16_t c : text) value = value * 10 + (c - u'0');
  return value <= 2147483647LL;
}

// Writes the address of every matching label of the request's page; false
// when there is none (or the request points outside the tables).
template <typename Matches>
bool ApplyOne(int i, Matches matches) {
  int page = g_fixupPages[i], position = g_fixupPositions[i];
  if (page < 0 || page >= kPageCount) return false;
  if (position < 0 || position + 1 >= static_cast<int>(g_memoryImage.size())) return false;
  int count = std::min(g_pageLabelCounts[page], kPageSize);
  bool found = false;
  for (int j = 0; j < count; ++j) {
    int slot = page * kPageSize + j;
    if (!matches(slot)) continue;
    g_memoryImage[position] = g_pageLabelAddresses[slot] & 255;
    g_memoryImage[position + 1] = (g_pageLabelAddresses[slot] >> 8) & 255;
    found = true;
  }
  return found;
}

int FixupCount() { return std::clamp(g_fixupCount, 0, static_cast<int>(g_fixupPages.size())); }

}  // namespace

int ApplyPageFixups() {
  int failures = 0;
  for (int i = 0; i < FixupCount(); ++i) {
    const String& name = g_fixupLabelNames[i];
    // Pages of either style: a number names a line of a numbered page.
    bool number = IsNumber(name);
    int value = number ? core::ReadDecimalPrefix(name) : 0;
    if (ApplyOne(i, [&](int slot) {
          return g_pageLabelNames[slot].empty() ? number && g_pageLabelNumbers[slot] == value
                                                : g_pageLabelNames[slot] == name;
        }))
      continue;
    ReportUnresolved(i, name, g_fixupPages[i]);
    ++failures;
  }
  return failures;
}

}  // namespace assembler
