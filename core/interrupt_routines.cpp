#include "core/interrupt_routines.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/asm_lines.h"
#include "core/compiler_names.h"
#include "core/conversions.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/normalise.h"
#include "core/text_helpers.h"

namespace core {

namespace {

// Fixed RAM of the runtime, cut into the cells that code can name: an
// address inside [first, end) stands for the cell of `step` bytes around it
// (0: the whole area). The scratch strings hold at most the string length
// and its end byte.
struct FixedArea {
  int first, end, step;
};
const FixedArea kFixedAreas[] = {
    {0xC040, 0xC640, 256},  // scratch strings VARSTR0-5
    {0xC640, 0xC648, 1},    // VARBYT0-7
    {0xC648, 0xC658, 2},    // VARINT0-7
    {0xC658, 0xC678, 4},    // VARFLO0-7
    {0xC678, 0xC690, 0},    // float argument and result cells
    {0xC690, 0xC790, 32},   // string work buffer (its first cells: see AddAddress)
    {0xC790, 0xC798, 1},    // VARBIF0-7
    {0xC798, 0xC7B0, 0},    // work cells of the float routines
    {0xC7B4, 0xC800, 0},    // work cells of the text, elementary and drawing routines
    {0xC800, 0xCA00, 0},    // file control block and sector buffer
    {0xCA00, 0xCA18, 0},    // parameters of the file statements and DrawText
    {0xF6C8, 0xF6CA, 0},    // DATA pointer
};
constexpr int kFloatCellsFirst = 0xC678, kFloatCellsEnd = 0xC690;
// The float routines' work cells; the arithmetic and conversions use only
// their first part. The random generator's state after them is the
// program's, not scratch: RND in a routine goes on from where it is.
constexpr int kFloatWorkFirst = 0xC798, kFloatWorkEnd = 0xC7B0;
constexpr int kRandomStateEnd = 0xC7B4, kRuntimeWorkEnd = 0xC800;
const std::set<String> kArithmeticRoutines = {
    u"f32add",  u"f32sub",  u"f32mul",          u"f32div",           u"f32sqrt", u"f32abs",
    u"i16tof32", u"u8tof32", u"f32toi16",       u"f32tou8",          u"func_cmp_hl_de", u"func_egual_hl_de",
    u"f32int"};

// Routines of the integer and byte libraries: they keep nothing in fixed RAM.
const std::set<String> kRegisterOnlyRoutines = {
    u"atoi16",    u"DE_Times_BC", u"func_hl_cp_de_1", u"func_hl_cp_de_2", u"IntNum2Hex2", u"bool_and",
    u"bool_or",   u"bool_xor",    u"op_module",       u"add_hl_a",        u"C_Div_D",     u"C_Time_D",
    u"DE_Times_A", u"Div_HL_D"};

// Wrappers of numbered programs get label numbers far above any line number.
constexpr long long kNumberedWrapperBase = 2000000000;

struct Routine {
  int page = 0;
  String label;  // as the page's label line names it: "LAB_Tick", "LAB100"
  int wrapperPage = 0;
  bool emitted = false;
};

struct PageRecord {
  std::vector<String> lines, code;
};

std::vector<Routine> s_routines;
std::map<int, PageRecord> s_pages;

bool IsWordChar(char16_t c) {
  return c == u'_' || c == kUserNameMark || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
         (c >= u'a' && c <= u'z');
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void AddRange(std::vector<std::pair<int, int>>& ranges, int first, int end) { ranges.push_back({first, end}); }

void AddAddress(std::vector<std::pair<int, int>>& ranges, long long address) {
  for (const FixedArea& area : kFixedAreas) {
    if (address < area.first || address >= area.end) continue;
    if (area.step == 0) return AddRange(ranges, area.first, area.end);
    int cell = area.first + static_cast<int>((address - area.first) / area.step) * area.step;
    int length = area.step;
    // A scratch string holds the string length and its end byte. A joining
    // writes both strings into the work buffer before it cuts the result;
    // a number's text takes at most 32 bytes there.
    if (area.step == 256) length = g_maxStringLength + 1;
    if (area.step == 32) {
      cell = area.first;
      length = std::min(area.end - area.first, std::max(32, 2 * (g_maxStringLength + 1)));
      if (address >= area.first + length) length = area.end - area.first;
    }
    return AddRange(ranges, cell, cell + length);
  }
}

bool IsLocalOrProgramName(const String& name) {
  return StartsWith(name, u"LAB") || StartsWith(name, u"label_") || StartsWith(name, u"cond_") ||
         StartsWith(name, u"fornext_") || StartsWith(name, u"var_");
}

// The target of a "call" or "jp" line when it names a library routine;
// empty for any other line.
String LibraryRoutineCalled(const String& line) {
  String t = Trim(line);
  String lower = ToLower(LeftText(t, 5));
  if (!StartsWith(lower, u"call ") && !StartsWith(lower, u"jp ")) return String();
  size_t from = t.find_last_of(u" ,");
  String target = Trim(t.substr(from + 1));
  if (target.empty() || !(IsWordChar(target[0]) && !IsDigit(target[0]))) return String();
  for (char16_t c : target)
    if (!IsWordChar(c)) return String();
  if (IsLocalOrProgramName(target) || kRegisterOnlyRoutines.count(target)) return String();
  return target;
}

std::vector<std::pair<int, int>> Merged(std::vector<std::pair<int, int>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> out;
  for (const auto& r : ranges) {
    if (!out.empty() && r.first <= out.back().second) out.back().second = std::max(out.back().second, r.second);
    else out.push_back(r);
  }
  return out;
}

// The page label that a label written after StartInterrupt's comma names.
String PageLabelName(const String& written) {
  String label = Trim(written);
  if (g_labelMode == 0) return StartsWith(label, u"LAB") ? label : LineNumberLabel(label);
  return u"LAB_" + label;
}

// Label of the wrapper as the page-label table and a fix-up name it.
String WrapperFixupLabel(const String& pageLabel) {
  if (g_labelMode == 0) return IntToText(kNumberedWrapperBase + ReadDecimalPrefix(pageLabel.substr(3)));
  return pageLabel.substr(4) + u"__INTERRUPT";
}

String WrapperAsmLabel(const String& pageLabel) {
  return (g_labelMode == 0 ? u"LAB" : u"LAB_") + WrapperFixupLabel(pageLabel);
}

// The code of the routine at label and of everything it reaches in its page
// by falling through, GOTO and GOSUB, up to RETURN (or an unconditional
// GOTO or JumpPage) outside an IF block.
String ReachableCode(const PageRecord& page, const String& label) {
  std::map<String, size_t> labels;
  for (size_t i = 0; i < page.lines.size(); ++i) {
    size_t mark = page.lines[i].find(kLabelEndChar);
    if (mark != String::npos) labels[Trim(page.lines[i].substr(0, mark))] = i;
  }
  std::vector<size_t> work;
  if (auto at = labels.find(label); at != labels.end()) work.push_back(at->second);
  std::set<size_t> seen;
  String code;
  while (!work.empty()) {
    size_t i = work.back();
    work.pop_back();
    int depth = 0;
    for (; i < page.lines.size() && !seen.count(i); ++i) {
      seen.insert(i);
      const String& text = i < page.code.size() ? page.code[i] : String();
      code += text + g_crlf;
      for (size_t k = 0; k < text.size();) {
        if (!IsWordChar(text[k])) {
          ++k;
          continue;
        }
        size_t start = k;
        while (k < text.size() && IsWordChar(text[k])) ++k;
        if (auto at = labels.find(text.substr(start, k - start)); at != labels.end()) work.push_back(at->second);
      }
      String t = Trim(page.lines[i]);
      if (StartsWith(t, u"_*if*_")) ++depth;
      else if (StartsWith(t, u"_*endif*_")) depth = std::max(0, depth - 1);
      else if (depth == 0 && (t == u"_*return*_" || StartsWith(t, u"_*goto*_") || StartsWith(t, u"_*jumppage*_")))
        break;
    }
  }
  return code;
}

String PageByteOf(int page) { return IntToText(g_target == 0 ? 2LL * page : static_cast<long long>(page) + 2); }

String WrapperCode(const Routine& r) {
  auto found = s_pages.find(r.page);
  std::vector<std::pair<int, int>> ranges =
      found == s_pages.end() ? std::vector<std::pair<int, int>>() : FixedMemoryTouched(ReachableCode(found->second, r.label));
  String out = Lines({u"", u"; interrupt routine " + r.label + u" with the fixed RAM it uses saved",
                      WrapperAsmLabel(r.label) + u":"});
  // A routine that uses no fixed RAM is entered at once.
  if (ranges.empty() && r.page == r.wrapperPage) return out + Lines({u"jp " + r.label});
  out += SaveRangesCode(ranges);
  if (r.page == r.wrapperPage) {
    out += Lines({u"call " + r.label});
  } else {
    // The routine's page is mapped through the page-switch code and the
    // wrapper's page mapped back after it.
    if (g_target == 0) out += Lines({u"ld c," + PageByteOf(r.wrapperPage)});
    String fixup = g_labelMode == 0 ? r.label.substr(3) : r.label.substr(4);
    out += Lines({u"ld a," + PageByteOf(r.page), u"ld hl,$0000   ;REPLACE " + IntToText(r.page) + u"@" + fixup,
                  u"call " + HexOperand(g_ramPageSwitchCode)});
  }
  out += RestoreRangesCode(ranges);
  return out + Lines({u"ret"});
}

}  // namespace

void ResetInterruptRoutines() {
  s_routines.clear();
  s_pages.clear();
}

InterruptWrapperPlace RegisterInterruptRoutine(int page, const String& label) {
  Routine r;
  r.page = page;
  r.label = PageLabelName(label);
  r.wrapperPage = page >= g_currentPage ? page : g_currentPage;
  bool known = false;
  for (const Routine& other : s_routines)
    known = known || (other.page == r.page && other.label == r.label && other.wrapperPage == r.wrapperPage);
  if (!known) s_routines.push_back(r);
  return {r.wrapperPage, WrapperFixupLabel(r.label)};
}

String InterruptWrappersAfterBody(const std::vector<String>& lines, const std::vector<String>& code) {
  s_pages[g_currentPage] = PageRecord{lines, code};
  String out;
  for (Routine& r : s_routines) {
    if (r.wrapperPage != g_currentPage || r.emitted) continue;
    r.emitted = true;
    out += WrapperCode(r);
  }
  return out;
}

std::vector<std::pair<int, int>> FixedMemoryTouched(const String& assembly) {
  std::vector<std::pair<int, int>> ranges;
  for (const String& raw : SplitLines(assembly)) {
    String line = raw.substr(0, raw.find(u';'));
    // Data lines (texts, tables) name no memory.
    String lower = ToLower(Trim(line));
    if (StartsWith(lower, u"defb") || StartsWith(lower, u"defw") || StartsWith(lower, u"db ") ||
        StartsWith(lower, u"dw ") || Contains(lower, u" defb ") || Contains(lower, u" db "))
      continue;
    String routine = LibraryRoutineCalled(line);
    if (!routine.empty()) {
      AddRange(ranges, kFloatCellsFirst, kFloatCellsEnd);
      AddRange(ranges, kFloatWorkFirst, kFloatWorkEnd);
      if (!kArithmeticRoutines.count(routine)) AddRange(ranges, kRandomStateEnd, kRuntimeWorkEnd);
    }
    for (size_t k = 0; k < line.size();) {
      char16_t c = line[k];
      if (!IsWordChar(c) && c != u'$') {
        ++k;
        continue;
      }
      size_t start = k++;
      while (k < line.size() && IsWordChar(line[k])) ++k;
      String word = line.substr(start, k - start);
      long long value = -1;
      if (word[0] == u'$' && word.size() > 1) {
        value = 0;
        for (size_t d = 1; d < word.size() && value >= 0; ++d)
          value = HexDigitValue(word[d]) < 0 ? -1 : value * 16 + HexDigitValue(word[d]);
      } else if (IsDigit(word[0])) {
        value = 0;
        for (char16_t d : word) value = IsDigit(d) && value <= 0xFFFF ? value * 10 + (d - u'0') : -1;
      }
      if (value >= 0 && value <= 0xFFFF) AddAddress(ranges, value);
    }
  }
  return Merged(ranges);
}

// Up to 32 bytes go word by word through HL (27 T-states a word against 42
// for LDIR); longer ranges are copied with LDIR into room made on the stack.
constexpr int kShortRange = 32;

String SaveRangesCode(const std::vector<std::pair<int, int>>& ranges) {
  String out;
  for (const auto& [first, end] : ranges) {
    int n = end - first;
    if (n > kShortRange) {
      out += Lines({u"ld hl," + IntToText(65536 - n), u"add hl,sp", u"ld sp,hl", u"ex de,hl", u"ld hl," + HexOperand(first),
                    u"ld bc," + IntToText(n), u"ldir"});
      continue;
    }
    for (int a = first; a < end; a += 2) {
      if (end - a >= 2) out += Lines({u"ld hl,(" + HexOperand(a) + u")", u"push hl"});
      else out += Lines({u"ld a,(" + HexOperand(a) + u")", u"push af"});
    }
  }
  return out;
}

String RestoreRangesCode(const std::vector<std::pair<int, int>>& ranges) {
  String out;
  for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
    const auto [first, end] = *r;
    int n = end - first;
    if (n > kShortRange) {
      out += Lines({u"ld hl,0", u"add hl,sp", u"ld de," + HexOperand(first), u"ld bc," + IntToText(n), u"ldir",
                    u"ld sp,hl"});
      continue;
    }
    std::vector<int> starts;
    for (int a = first; a < end; a += 2) starts.push_back(a);
    for (auto a = starts.rbegin(); a != starts.rend(); ++a) {
      if (end - *a >= 2) out += Lines({u"pop hl", u"ld (" + HexOperand(*a) + u"),hl"});
      else out += Lines({u"pop af", u"ld (" + HexOperand(*a) + u"),a"});
    }
  }
  return out;
}

}  // namespace core
