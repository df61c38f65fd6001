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

bool IsCode(const String& line) { return !line.empty() && line[0] != u';'; }

// The next line from j on that is not blank or a comment; npos at the end.
size_t NextCode(const std::vector<String>& lines, size_t j) {
  while (j < lines.size() && !IsCode(core::Trim(lines[j]))) ++j;
  return j;
}

// The operand words of a line: "ld (ix+2),hl" gives "(ix+2)" and "hl".
std::vector<String> Operands(const String& line) {
  size_t blank = line.find(u' ');
  if (blank == String::npos) return {};
  return core::SplitText(line.substr(blank + 1), u",");
}

String Mnemonic(const String& line) { return line.substr(0, line.find(u' ')); }

// Whether the line may read HL, H or L (the block instructions do).
bool ReadsHl(const String& line) {
  for (const char16_t* m : {u"ldi", u"ldir", u"ldd", u"lddr", u"cpi", u"cpir", u"cpd", u"cpdr", u"ini", u"inir",
                            u"ind", u"indr", u"outi", u"otir", u"outd", u"otdr", u"rld", u"rrd", u"exx", u"ex"})
    if (Mnemonic(line) == m) return true;
  std::vector<String> ops = Operands(line);
  const bool load = Mnemonic(line) == u"ld" && ops.size() == 2;
  for (size_t k = 0; k < ops.size(); ++k) {
    if (load && k == 0 && (ops[k] == u"hl" || ops[k] == u"h" || ops[k] == u"l")) continue;
    const String op = core::Trim(ops[k]);
    if (op == u"hl" || op == u"h" || op == u"l" || core::Contains(op, u"(hl")) return true;
  }
  return load && (core::Trim(ops[0]) == u"h" || core::Trim(ops[0]) == u"l");  // half a pair keeps the rest
}

bool WritesHl(const String& line) {
  std::vector<String> ops = Operands(line);
  if (Mnemonic(line) == u"pop") return ops.size() == 1 && core::Trim(ops[0]) == u"hl";
  return Mnemonic(line) == u"ld" && ops.size() == 2 && core::Trim(ops[0]) == u"hl";
}

bool EndsStraightCode(const String& line) {
  if (core::Contains(line, u":")) return true;  // a label: other code may come here
  for (const char16_t* m : {u"jp", u"jr", u"call", u"ret", u"reti", u"retn", u"djnz", u"rst", u"halt"})
    if (Mnemonic(line) == m) return true;
  return false;
}

// Rules (a) and (b) drop a copy into the temporary string buffer and leave HL
// at the copy's source. That is sound only where the buffer and HL are
// never looked at again: the next code copies the string out at once
// ("ld de,Y", "ld bc", "ldir"), then HL is loaded before it is read and the
// buffer is filled by a new copy before anything names it.
bool CopyIsUnobserved(const std::vector<String>& lines, size_t after, const String& buffer) {
  size_t j = NextCode(lines, after);
  const String de = j < lines.size() ? core::Trim(lines[j]) : String();
  if (!core::StartsWith(de, u"ld de,") || core::Contains(de, buffer)) return false;
  j = NextCode(lines, j + 1);
  if (j >= lines.size() || !core::StartsWith(core::Trim(lines[j]), u"ld bc")) return false;
  j = NextCode(lines, j + 1);
  if (j >= lines.size() || core::Trim(lines[j]) != u"ldir") return false;
  bool hlLoaded = false;
  const String lowerBuffer = core::ToLower(buffer);
  for (j = NextCode(lines, j + 1); j < lines.size(); j = NextCode(lines, j + 1)) {
    // Generated code writes some mnemonics in capitals ("Call").
    const String line = core::ToLower(core::Trim(lines[j]));
    if (EndsStraightCode(line)) return false;
    if (!hlLoaded && ReadsHl(line)) return false;
    if (core::Contains(line, lowerBuffer)) {
      if (line != u"ld de," + lowerBuffer || !hlLoaded) return false;
      const size_t bc = NextCode(lines, j + 1);
      if (bc >= lines.size() || !core::StartsWith(core::Trim(lines[bc]), u"ld bc")) return false;
      const size_t ldir = NextCode(lines, bc + 1);
      return ldir < lines.size() && core::Trim(lines[ldir]) == u"ldir";
    }
    if (WritesHl(line)) hlLoaded = true;
  }
  return false;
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
    const String buffer = L[0].substr(6);
    if (core::StartsWith(L[1], u"ld bc") && L[2] == u"ldir" && L[3] == p.bufferHl[k] &&
        CopyIsUnobserved(lines, i + 4, buffer)) {
      for (int j = 0; j < 4; ++j) CommentOut(lines, i + j);
      return 3;
    }
    if (L[1] == p.workBuffer && core::StartsWith(L[2], u"ld bc") && L[3] == u"ldir" && L[4] == p.bufferHl[k] &&
        CopyIsUnobserved(lines, i + 5, buffer)) {
      for (int j = 0; j < 4; ++j) CommentOut(lines, i + j);
      lines[i + 4] = p.workBuffer;
      return 4;
    }
  }
  for (int k = 0; k < kScratchCellCount; ++k) {
    // The value stays in the register, so the load goes; the store stays, for
    // a later read of the cell.
    if ((L[0] == p.storeHl[k] && L[1] == p.loadHl[k]) || (L[0] == p.storeA[k] && L[1] == p.loadA[k])) {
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
