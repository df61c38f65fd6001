/*
 * Keeps a build's variable and equate tables, plus the records behind its memory report and
 * warnings. InitVariableTable resets everything and registers 60 fixed entries (1 TIME, 21 BASE,
 * 38 scratch). Declarations then go through AppendVariable, whose returned index feeds
 * SetVariableDims, SetVariableHighLabel and NoteDeclaration. Labels pass through AddEquate, which
 * records them for FreeVariableLabel. NoteSetVarAddress, NoteDeclaration and NoteVariableMemory
 * gather what the string-length queries, overlap warnings and VariableMemoryReport read later.
 */
#include "core/variables.h"

#include <unordered_set>
#include <vector>

#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/scanner.h"
#include "core/text_helpers.h"
#include "core/type_codes.h"

namespace core {

namespace {
// End offset of the highest variable in the variable memory, and the bytes
// placed above the stack, since InitVariableTable.
int s_variableMemoryEnd = 0;
// Both totals are zeroed only by InitVariableTable, so they add up across every page compiled
// between two calls.
long long s_highRamBytes = 0;

// Where a declaration stands in the program, and its entry in the table.
struct SourcePlace {
  String name;
  // An entry of -1 marks a place that is not a table slot; StillDeclared rejects it.
  int line = 0, page = 0, entry = -1;
};
struct Declared {
  SourcePlace place;
  int start, end;
};

// False once the table was emptied since the declaration was noted.
bool StillDeclared(const SourcePlace& p) {
  // A record is stale when the table has since been reset below its index, or the slot now holds
  // another name.
  return p.entry >= 0 && p.entry < g_variableCount && g_varNames[static_cast<size_t>(p.entry)] == p.name;
}
std::vector<Declared> s_declared;  // in the order of their Dim lines
struct StringRoom {
  SourcePlace place;
  int length;  // the string length in force at its Dim
};
std::vector<StringRoom> s_stringRooms;  // in the order of their Dim lines
// Holds every equate name plus var_TIME, which has no equate of its own.
std::unordered_set<String> s_labels;    // the labels of the variable table
SourcePlace s_setVarAddress;       // the last #SetVarAddress

SourcePlace CurrentPlace(const String& name, int entry) {
  return {name, g_currentSourceLine, g_currentPage, entry};
}

// "line 3", or "line 3 of page 1" when the place is in another page.
String LineText(const SourcePlace& p) {
  String text = u"line " + IntToText(p.line);
  if (p.page != g_currentPage) text += u" of page " + IntToText(p.page);
  return text;
}
}  // namespace

// An entry of -1, which AppendVariable returns when the table is full, is ignored.
void NoteDeclaration(int entry, int type, int start, int end, bool fixedAddress) {
  if (entry < 0) return;
  const String& name = g_varNames[static_cast<size_t>(entry)];
  while (!s_declared.empty() && s_declared.back().place.entry >= entry) s_declared.pop_back();
  while (!s_stringRooms.empty() && s_stringRooms.back().place.entry >= entry) s_stringRooms.pop_back();
  // String lengths are kept even for fixed addresses and empty ranges, which return just below.
  if (type == kStringType) s_stringRooms.push_back({CurrentPlace(name, entry), g_maxStringLength});
  if (fixedAddress || end <= start) return;
  // Only #SetVarAddress moves the next variable back over earlier ones; an
  // overlay may be meant, as with At, so it is built and pointed out.
  for (const Declared& d : s_declared) {
    // The ranges are half-open, so [0,2) and [2,4) touch without overlapping. Only the first
    // overlap found is reported.
    if (d.end <= start || end <= d.start) continue;
    ReportWarning(name + u" lies over " + d.place.name + u" (" +
                  LineText(d.place) + u"): the #SetVarAddress of " + LineText(s_setVarAddress) +
                  u" placed it there");
    break;
  }
  s_declared.push_back({CurrentPlace(name, entry), start, end});
}

// Only the line and page are used, to name this directive in later overlap warnings.
void NoteSetVarAddress() { s_setVarAddress = CurrentPlace(String(), -1); }

// Because entries in the list are unique, at most one room matches. An index that is not a live
// entry, including any negative one, falls through to the current length.
int DeclaredStringLength(const String& name) {
  int entry = FindVariableIndex(name);
  for (const StringRoom& r : s_stringRooms)
    if (r.place.entry == entry && StillDeclared(r.place)) return r.length;
  return g_maxStringLength;
}

bool LongerStringDeclared() {
  for (const StringRoom& r : s_stringRooms)
    if (r.length > g_maxStringLength && StillDeclared(r.place)) return true;
  return false;
}

// Returns the first match in Dim order.
String StringShorterThan(int length) {
  for (const StringRoom& r : s_stringRooms)
    if (r.length < length && StillDeclared(r.place)) return r.place.name + u" on " + LineText(r.place);
  return String();
}

int VariableRegionOf(long long start, long long end) {
  // The range is made absolute and kept in long long, so a large offset cannot overflow. For
  // example, start 0 and end 2 map to $8000-$8002, which is region 0.
  long long first = start + kVariableAreaStart, stop = end + kVariableAreaStart;
  if (first >= kVariableAreaStart && stop <= kVariableAreaEnd) return 0;
  // High RAM begins at the higher of the stack address and $D0C0. With the stack at $E000, offset
  // $5100 (that is, $D100) is outside both regions and returns -1.
  long long floor = g_stackAddress > kHighRamFloor ? g_stackAddress : kHighRamFloor;
  if (g_target == 0 && first >= floor && stop <= kSystemAreaStart) return 1;
  return -1;
}

void NoteVariableMemory(int start, int end) {
  int region = VariableRegionOf(start, end);
  // Region 0 keeps the highest end, so gaps count as used. Region 1 sums sizes, so overlapping
  // variables count twice. Region -1 is not counted.
  if (region == 0 && end > s_variableMemoryEnd) s_variableMemoryEnd = end;
  if (region == 1) s_highRamBytes += end - start;
}

String VariableMemoryReport() {
  // $C040 - $8000 gives 16448 bytes.
  const int available = kVariableAreaEnd - kVariableAreaStart;
  String text = u"VARIABLES: " + IntToText(s_variableMemoryEnd) + u" of " + IntToText(available) +
                u" bytes used ($8000-$" + FormatHex4(kVariableAreaEnd - 1) + u")";
  if (s_highRamBytes > 0) text += u", " + IntToText(s_highRamBytes) + u" bytes above the stack";
  return text;
}

void AddEquate(const String& name, int value) {
  // When the table is full, the count and s_labels stay unchanged.
  if (g_equateCount < 0 || g_equateCount >= static_cast<int>(g_equateNames.size())) {
    // Every variable and array element has one name in the generated code,
    // a FLOAT two; BASE and its elements take theirs first.
    ReportErrorText(u"Too many variables: all pages together hold " +
                    IntToText(kEquateCapacity - kBaseElementCount - 1) +
                    u" variables and array elements at most, a FLOAT counting twice");
    return;
  }
  g_equateNames[static_cast<size_t>(g_equateCount)] = name;
  s_labels.insert(name);
  g_equateValues[static_cast<size_t>(g_equateCount)] = value;
  ++g_equateCount;
}

String FreeVariableLabel(const String& label, bool withHighWord) {
  auto isFree = [withHighWord](const String& l) {
    return !s_labels.count(l) && !(withHighWord && s_labels.count(l + u"_b"));
  };
  if (isFree(label)) return label;
  // Requires a label of at least three characters. Each candidate is tested once; nothing is
  // reserved until AddEquate records it.
  const String rest = label.substr(3);  // "_A_1" of "var_A_1"
  for (long long k = 2;; ++k)
    if (String apart = u"var" + IntToText(k) + rest; isFree(apart)) return apart;
}

int AppendVariable(const String& name, const String& asmName, int type, int address) {
  int i = g_variableCount;
  // Checking against the column size keeps the count inside the arrays.
  if (i < 0 || i >= static_cast<int>(g_varNames.size())) {
    ReportErrorText(u"Too many variables: the variable table holds " +
                    IntToText(kVariableCapacity) + u" entries");
    return -1;
  }
  size_t s = static_cast<size_t>(i);
  g_varNames[s] = name;
  g_varAsmNames[s] = asmName;
  // Slots are reused after a reset, so columns left over from an earlier build must be cleared.
  g_varHighAsmNames[s].clear();
  g_varValueTexts[s].clear();
  g_varTypes[s] = type;
  g_varAddresses[s] = address;
  g_varDimCount[s] = g_varFirstDim[s] = g_varSecondDim[s] = 0;
  ++g_variableCount;
  return i;
}

void SetVariableDims(int index, int dimCount, int firstDim, int secondDim) {
  if (index < 0) return;
  size_t s = static_cast<size_t>(index);
  g_varDimCount[s] = dimCount;
  g_varFirstDim[s] = firstDim;
  g_varSecondDim[s] = secondDim;
}

void SetVariableHighLabel(int index, const String& highAsmName) {
  if (index >= 0) g_varHighAsmNames[static_cast<size_t>(index)] = highAsmName;
}

static void RegisterBase() {
  int head = AppendVariable(u"BASE", u"var_BASE", 2, kBaseAddress);
  // Equate values are offsets from $8000, so BASE gives $F3B3 - $8000 = $73B3.
  AddEquate(u"var_BASE", kBaseAddress - kVariableAreaStart);
  SetVariableDims(head, 1, kBaseElementCount, 0);
  for (int i = 0; i < kBaseElementCount; ++i) {
    String label = u"var_BASE_" + IntToText(i);
    // Elements are two bytes apart, so BASE(3) is at $F3B9.
    int address = kBaseAddress + 2 * i;
    int e = AppendVariable(u"BASE(" + IntToText(i) + u")", label, 2, address);
    AddEquate(label, address - kVariableAreaStart);
    SetVariableDims(e, 1, 0, 0);
  }
}

static void RegisterScratch(const String& prefix, int count, int type, int base, int step) {
  for (int k = 0; k < count; ++k)
    AppendVariable(prefix + IntToText(k), String(), type, base + step * k);
}

int InitVariableTable() {
  g_variableCount = 0;
  s_variableMemoryEnd = 0;
  s_highRamBytes = 0;
  s_declared.clear();
  s_stringRooms.clear();
  s_setVarAddress = SourcePlace();
  s_labels.clear();
  // Equates survive the reset, so their names are taken back into s_labels for FreeVariableLabel.
  for (int i = 0; i < g_equateCount; ++i) s_labels.insert(g_equateNames[static_cast<size_t>(i)]);
  s_labels.insert(u"var_TIME");
  AppendVariable(u"TIME", u"var_TIME", 2, kTimeAddress);
  RegisterBase();
  // Type codes 5, 1, 2 and 4 match kStringType, kByteType, kIntType and kFloatType.
  RegisterScratch(u"VARSTR", 6, 5, g_tempStringBase, 256);
  RegisterScratch(u"VARBYT", 8, 1, g_scratchByteBase, 1);
  RegisterScratch(u"VARINT", 8, 2, g_scratchIntBase, 2);
  RegisterScratch(u"VARFLO", 8, 4, g_scratchFloatBase, 4);
  RegisterScratch(u"VARBIF", 8, 1, g_scratchBifBase, 1);
  return 0;
}

}  // namespace core
