#include "driver/generator.h"

#include "asm/asm_state.h"
#include "asm/assembler.h"
#include "asm/optimiser.h"
#include "driver/dispatcher.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/interrupt_code.h"
#include "core/language_tables.h"
#include "core/library_files.h"
#include "core/page_switch.h"
#include "core/startup_code.h"
#include "core/text_helpers.h"
#include "expr/expr_state.h"

namespace driver {

using namespace core;

namespace {

String Line(const String& text) { return text + g_crlf; }

// The body of the page: every line compiled, label lines turned into labels.
String CompileBody(const String& source) {
  String body;
  std::vector<String> lines = SplitLines(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    expr::g_stepText.clear();
    g_currentSourceLine = i < g_sourceLineMap.size() ? g_sourceLineMap[i] : 0;
    const String& line = lines[i];
    size_t mark = line.find(kLabelEndChar);
    String text = mark != String::npos ? line.substr(0, mark) + u":" + g_crlf : CompileStatement(line);
    body += text;
    if (!text.empty()) body += g_crlf;
    if (g_compileErrorFlag) break;
  }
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
  g_nextVariableOffset = 0;
  ProgramFrame();
  String body = CompileBody(source);
  // The main page ends in a loop of its own, not in the library code after it.
  if (g_currentPage == 0) body += MainPageEndCode();
  if (g_currentPage == 0) g_variableAreaLength = g_nextVariableOffset;
  g_nextVariableOffset = 0;
  String text = FillPlaceholders(ProgramFrame() + body, 1);
  if (g_optimizeAsm) text = assembler::OptimiseAssembly(text);
  assembler::g_codeStartAddress = 0x4000;
  g_buildFailed = false;
  assembler::g_asmMeasureOnly = true;
  assembler::g_asmSourceText = text;
  assembler::AssembleProgram();
  assembler::g_asmMeasureOnly = false;
  return text;
}

}  // namespace driver
