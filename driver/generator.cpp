#include "driver/generator.h"

#include <utility>

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/optimiser.h"
#include "driver/dispatcher.h"
#include "core/compiler_names.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/interrupt_code.h"
#include "core/interrupt_routines.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/literal_bytes.h"
#include "core/page_switch.h"
#include "core/scanner.h"
#include "core/source_marks.h"
#include "core/startup_code.h"
#include "core/text_helpers.h"
#include "expr/expr_state.h"
#include "statements/statement_state.h"
#include "statements/data.h"
#include "statements/read_restore.h"

namespace driver {

using namespace core;

namespace {

String Line(const String& text) { return text + g_crlf; }

// What is left open on a statement line: an unclosed string, parenthesis or
// brace; empty when the line is balanced.
String UnclosedPart(const String& line) {
  bool quoted = false;
  int parens = 0, braces = 0;
  for (char16_t c : line) {
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'(') ++parens;
    else if (c == u')' && --parens < 0) return u"\")\" without \"(\"";
    else if (c == u'{') ++braces;
    else if (c == u'}' && --braces < 0) return u"\"}\" without \"{\"";
  }
  if (quoted) return u"String not closed";
  if (parens > 0) return u"Parenthesis not closed";
  if (braces > 0) return u"Brace not closed";
  return String();
}

bool IsLineNumberOrLabel(const String& text) { return !text.empty() && IsLabelText(text); }

// Errors the statement compilers cannot see from one line: the shape of the
// line, a jump target where THEN wants a statement, and FOR loops that the
// page never closes.
bool CheckStatementLine(const String& line, const String& before) {
  String trimmed = Trim(line);
  if (EndsWith(Trim(before), u"_*then*_") && IsLineNumberOrLabel(trimmed) && !IsVariableDeclared(trimmed)) {
    ReportErrorText(ErrorMessageText(1) + u": Then needs a statement: Then Goto " + trimmed);
    return false;
  }
  // If X Then alone builds as it always did, but it is most likely a slip.
  if (EndsWith(Trim(before), u"_*then*_") && trimmed.empty())
    ReportWarning(u"Then is followed by no statement: nothing runs when the condition holds");
  if (StartsWith(trimmed, u"_*if*_") && !EndsWith(trimmed, u"_*then*_")) {
    ReportErrorText(u"IF without THEN");
    return false;
  }
  if (String problem = UnclosedPart(trimmed); !problem.empty()) {
    ReportErrorText(problem);
    return false;
  }
  return true;
}

// (Read through a constant table: past the entries written it gives 0.)
int SourceLineOf(size_t i) { return std::as_const(g_sourceLineMap)[i]; }

IncludedSourcePlace IncludedPlaceOf(size_t i) {
  return i < g_sourceIncludeMap.size() ? g_sourceIncludeMap[i] : IncludedSourcePlace();
}

// Errors name normalised line i's place: a page line or an included file's.
void SetPlaceOfLine(size_t i) {
  IncludedSourcePlace place = IncludedPlaceOf(i);
  SetSourcePlace(SourceLineOf(i), place.file, place.line);
}

// Execution that reaches a run of DATA lines jumps over its bytes; the jump
// stands before the lines' labels, so RESTORE still names the first byte.
struct DataRunMarks {
  std::vector<String> before, after;  // per line
  bool any = false;
};

DataRunMarks MarkDataRuns(const std::vector<String>& lines) {
  DataRunMarks marks{std::vector<String>(lines.size()), std::vector<String>(lines.size())};
  bool firstTable = true;
  for (const statements::DataRun& run : statements::FindDataRuns(lines)) {
    String skip = NewUniqueLabel();
    marks.before[run.first] += Line(u"jp " + skip);
    if (firstTable) marks.before[run.firstData] += Line(statements::kFirstDataTableLabel + u":");
    marks.after[run.last] += Line(skip + u":");
    firstTable = false;
    marks.any = true;
  }
  return marks;
}

// A RESTORE without a line goes back to the first DATA table of the page.
void CheckFirstTableRestores(const std::vector<String>& lines, bool hasData) {
  if (hasData) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]) != u"_*restore*_") continue;
    SetPlaceOfLine(i);
    ReportErrorText(u"RESTORE without DATA");
    return;
  }
}

// The start of the main page points the data pointer at its first DATA table,
// so that a READ before any RESTORE reads the program's data.
String DataPointerStart(bool hasData) {
  if (g_currentPage != 0 || !hasData) return String();
  return Line(u"ld hl," + statements::kFirstDataTableLabel) +
         Line(u"ld " + statements::kDataPointerCell + u",hl") + Line(u"");
}

// CallPage and JumpPage enter a page at a label: a Dim's value stored
// before the page's first label is never stored.
void WarnValueNeverStored(const String& line) {
  String trimmed = Trim(line);
  if (!StartsWith(trimmed, u"_*dim*_")) return;
  ReportWarning(trimmed + u" never stores its value: page " + IntToText(g_currentPage) +
                u" is entered at a label by CallPage or JumpPage; give the value after the label");
}

// The body of the page: every line compiled, label lines turned into labels.
// The code of each line goes into code (for the interrupt routines' wrappers).
String CompileBody(const std::vector<String>& lines, std::vector<String>& code) {
  code.assign(lines.size(), String());
  struct OpenFor {
    int stackBefore;
    size_t line;
  };
  std::vector<OpenFor> openFors;  // FOR loops of this page not yet closed
  DataRunMarks marks = MarkDataRuns(lines);
  String body = DataPointerStart(marks.any);
  int markedLine = 0;  // the source line the body's last mark names
  IncludedSourcePlace markedPlace;
  bool labelSeen = false;  // a page after the first runs only from its labels
  for (size_t i = 0; i < lines.size(); ++i) {
    expr::g_stepText.clear();
    SetPlaceOfLine(i);
    const String& line = lines[i];
    size_t mark = line.find(kLabelEndChar);
    int forsBefore = statements::g_forStackTop;
    String text;
    if (mark != String::npos) text = line.substr(0, mark) + u":" + g_crlf;
    else if (CheckStatementLine(line, i > 0 ? lines[i - 1] : String())) text = CompileStatement(line);
    if (mark != String::npos) labelSeen = true;
    else if (!labelSeen && g_currentPage > 0 && !text.empty()) WarnValueNeverStored(line);
    code[i] = text;
    // The assembler names this line in the errors of its code.
    bool emits = !text.empty() || !marks.before[i].empty() || !marks.after[i].empty();
    IncludedSourcePlace place = IncludedPlaceOf(i);
    bool moved = g_currentSourceLine != markedLine || place.file != markedPlace.file || place.line != markedPlace.line;
    if (moved && emits) {
      bool included = place.file >= 0 && place.file < static_cast<int>(g_sourceFiles.size());
      body += included ? SourceLineMark(g_currentSourceLine, g_sourceFiles[static_cast<size_t>(place.file)], place.line)
                       : SourceLineMark(g_currentSourceLine);
      markedLine = g_currentSourceLine;
      markedPlace = place;
    }
    body += marks.before[i] + text;
    if (!text.empty()) body += g_crlf;
    body += marks.after[i];
    if (g_compileErrorFlag) break;
    if (statements::g_forStackTop > forsBefore) openFors.push_back({forsBefore, i});
    while (!openFors.empty() && statements::g_forStackTop <= openFors.back().stackBefore) openFors.pop_back();
  }
  if (!g_compileErrorFlag && !openFors.empty()) {
    SetPlaceOfLine(openFors.back().line);
    ReportErrorText(u"FOR without NEXT");
  }
  if (!g_compileErrorFlag) CheckFirstTableRestores(lines, marks.any);
  return body;
}

String FillPlaceholders(String text, int run) {
  text = FillRomHeader(text);
  text = FillIncludes(text);
  text = FillEquates(text, run);
  text = FillStartupCode(text);
  text = FillRandomSeed(text);
  text = FillPageSwitchCode(text);
  text = FillInterruptHandler(text);
  text = FillWyzPlayerCall(text);
  return FillMyPlayerCall(text);
}

}  // namespace

String ProgramFrame() {
  bool first = g_currentPage == 0;
  String t = Line(u"") + Line(u"; Compiler For Computer MSX") + Line(u"") + Line(u"") +
             Line(u"; File created: " + FormatDateTime()) + Line(u"") + Line(u"") + Line(u"@EQUINCLUDE@") +
             Line(u"org " + IntToText(g_currentPage) + u"x4000") + Line(u"");
  if (first) {
    t += Line(u"@ROMHEADER@");
    if (g_target == 1) t += Line(u"JP start") + Line(u"");
    t += Line(u"@CALLINTR@") + Line(u"@PAGESHEADER@") + Line(u"@CALLWYZPLAYER@") + Line(u"") +
         Line(u"@CALLMYPLAYER@") + Line(u"");
  }
  t += Line(u"@INCLUDES@") + Line(u"");
  RequireLibraryFile(u"func\\f32\\consts.z80");
  RequireLibraryFile(u"func\\f32\\f32constants.z80");
  RequireLibraryFile(u"func\\f32\\pushpop.z80");
  if (first) t += Line(u"start:") + Line(u"") + Line(u"@HEADERINCLUDE@");
  t += Line(u"@INCLUDERAND@");
  return t;
}

String GenerateProgramAssembly(const String& source) {
  // Run 0 compiles the body and allocates the variables; run 1 fills the
  // frame knowing everything the body recorded.
  // Every page sees the variables of the pages before it, so its own
  // declarations continue after theirs.
  g_nextVariableOffset = g_currentPage == 0 ? 0 : g_variableAreaLength;
  ProgramFrame();
  const std::vector<String> lines = SplitLines(source);
  if (g_currentPage == 0) NoteMainPagePlayers(lines);
  std::vector<String> code;
  String body = CompileBody(lines, code);
  // The main page ends in a loop of its own, not in the library code after it.
  if (g_currentPage == 0) body += SourceLineMark(0) + MainPageEndCode();
  if (!g_compileErrorFlag) body += InterruptWrappersAfterBody(lines, code);
  g_variableAreaLength = g_nextVariableOffset;
  g_nextVariableOffset = 0;
  // Only the frame holds placeholders: a long body is not copied once per fill.
  String text = FillPlaceholders(ProgramFrame(), 1) + body;
  // The program's names that meet the compiler's own are marked in its
  // texts; as labels they meet none.
  RemoveUserNameMarks(text);
  if (g_optimizeAsm) text = assembler::OptimiseAssembly(text);
  assembler::g_codeStartAddress = 0x4000;
  g_buildFailed = false;
  assembler::g_asmMeasureOnly = assembler::g_asmPageWindowOnly = true;
  assembler::g_asmSourceText = text;
  assembler::AssembleProgram();
  assembler::g_asmMeasureOnly = assembler::g_asmPageWindowOnly = false;
  return text;
}

}  // namespace driver
