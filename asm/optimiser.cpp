#include "asm/optimiser.h"

#include <vector>

#include "core/format.h"
#include "core/globals.h"
#include "core/source_marks.h"
#include "core/text_helpers.h"

namespace assembler {

namespace {

constexpr int kTempStringCount = 6;
constexpr int kScratchCellCount = 57;

struct Patterns {
  std::vector<String> bufferDe, bufferHl;        // "ld de,$C040", "ld hl,$C040", ...
  std::vector<String> storeHl, loadHl, storeA, loadA;  // scratch cells
  String workBuffer;                             // "ld hl,$C690"
};

String Hex(int v) { return u"$" + core::FormatHex4(v); }

Patterns MakePatterns() {
  Patterns p;
  for (int k = 0; k < kTempStringCount; ++k) {
    String x = Hex(core::g_tempStringBase + 256 * k);
    p.bufferDe.push_back(u"ld de," + x);
    p.bufferHl.push_back(u"ld hl," + x);
  }
  for (int k = 0; k < kScratchCellCount; ++k) {
    String v = Hex(core::g_scratchByteBase + k);
    p.storeHl.push_back(u"ld (" + v + u"),hl");
    p.loadHl.push_back(u"ld hl,(" + v + u")");
    p.storeA.push_back(u"ld (" + v + u"),a");
    p.loadA.push_back(u"ld a,(" + v + u")");
  }
  p.workBuffer = u"ld hl," + Hex(core::g_stringBufferAddress);
  return p;
}

void CommentOut(std::vector<String>& lines, size_t i) {
  lines[i] = u"; " + core::Trim(lines[i]) + u"  <--- optimized code";
}

// The number of lines that the step passes over besides its own, or -1 when
// no rule fits.
int ApplyRules(const Patterns& p, std::vector<String>& lines, size_t i) {
  String L[5];
  L[0] = core::Trim(lines[i]);
  L[1] = core::Trim(lines[i + 1]);
  // Every rule starts at an "ld" line or ends at a "; canc previous" one.
  if (!core::StartsWith(L[0], u"ld ") && L[1] != u"; canc previous") return -1;
  for (int k = 2; k < 5; ++k) L[k] = core::Trim(lines[i + k]);
  for (int k = 0; k < kTempStringCount; ++k) {
    if (L[0] != p.bufferDe[k]) continue;
    if (core::StartsWith(L[1], u"ld bc") && L[2] == u"ldir" && L[3] == p.bufferHl[k]) {
      for (int j = 0; j < 4; ++j) CommentOut(lines, i + j);
      return 3;
    }
    if (L[1] == p.workBuffer && core::StartsWith(L[2], u"ld bc") && L[3] == u"ldir" && L[4] == p.bufferHl[k]) {
      for (int j = 0; j < 4; ++j) CommentOut(lines, i + j);
      lines[i + 4] = p.workBuffer;
      return 4;
    }
  }
  for (int k = 0; k < kScratchCellCount; ++k) {
    if ((L[0] == p.storeHl[k] && L[1] == p.loadHl[k]) || (L[0] == p.storeA[k] && L[1] == p.loadA[k])) {
      CommentOut(lines, i);
      CommentOut(lines, i + 1);
      return 1;
    }
  }
  if (L[1] == u"; canc previous") {
    CommentOut(lines, i);
    return 0;
  }
  return -1;
}

}  // namespace

String OptimiseAssembly(const String& text) {
  std::vector<String> all = core::SplitText(text, u"\r\n");
  // The rules see the code without the marks of its source lines.
  std::vector<String> lines;
  std::vector<size_t> at;
  lines.reserve(all.size());
  at.reserve(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    if (core::IsSourceMark(all[i])) continue;
    lines.push_back(std::move(all[i]));
    at.push_back(i);
  }
  Patterns patterns = MakePatterns();
  for (size_t i = 0; i + 5 <= lines.size(); ++i) {
    int skip = ApplyRules(patterns, lines, i);
    if (skip > 0) i += static_cast<size_t>(skip);
  }
  for (size_t k = 0; k < lines.size(); ++k) all[at[k]] = std::move(lines[k]);
  String out;
  out.reserve(text.size() + 2);
  for (const String& line : all) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

}  // namespace assembler
