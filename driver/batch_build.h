#pragma once
// The command-line build of a whole project.
#include <string>

#include "platform/text.h"

namespace driver {

enum class BatchResult { Built, NoProject, Failed };

// Compiles, assembles and writes the image of g_cmdProjectFile, then starts
// the emulator when one is given. Messages go to standard output and, in a
// command-line build, to g_batchLog.
BatchResult BuildProjectBatch();

// The state of a new build: the whole memory image, page lengths, tables,
// counters, flags and the built-in variables. Also used by the whole-page
// fuzz target and the editor's builds. The console is left as it is.
void ResetBuildState();

// Pieces of a build that the editor runs one per frame; `print` takes the
// messages (standard output here, the console in the editor).
using MessagePrinter = void (*)(const String& text);

// The file of imported page k (1...) beside the project.
std::string PageFilePath(const std::string& project, int page);
// The state an imported page starts from: its number, no songs, no library
// files, no error yet.
void StartImportedPage(int page);
// The compile error that ends the console's text names the imported page
// and its file.
void NamePageOfCompileError(int page, const std::string& path);
// The page's file preprocessed; false (message printed, compile error set)
// when it cannot be read.
bool LoadPageSource(const std::string& path, String& normalised, MessagePrinter print);
// Keeps the generated page for SaveGeneratedAssembly (when asked to save it)
// and assembles the page read from path; its errors wait for
// AssemblerErrorMessages.
void AssemblePage(const String& assembly, int page, const std::string& path, MessagePrinter print);
// The cross-page fix-ups of pages of either style; false when a label is
// missing (the error waits for AssemblerErrorMessages).
bool ApplyPageFixups();
// Every assembler and fix-up error of the build, one line per place: the
// source line and page file, or the included file and its own line. Empty
// when there is none.
String AssemblerErrorMessages();
// The errors of the assembly of a file of its own (not a page), at that
// file's lines or those of its includes.
String AssemblyFileErrorMessages(const String& path);
// Writes the generated assembly kept since the build started, beside the
// project as <project>.asm, <project>_1.asm, ...: over nothing, or, when the
// build was `built`, over the assembly an earlier build wrote (its first
// line tells). Any other file of the name (one the build read, the user's
// own) is kept and <project>.generated.asm takes its place, or, when that
// is taken too, the page's assembly is left out with a message. False when
// a file could not be written.
bool SaveGeneratedAssembly(MessagePrinter print, bool built);
// ": " and why the emulator did not start, when that is known; "" else.
String StartErrorText();
// The command-line build refused to write anything (an output would have
// replaced an input or another output): the log is not written either.
bool OutputsRefused();
// "LENGTH PAGE k: n bytes" for every page, "LENGTH VARIABLES: n bytes" when
// asked (the editor's report has it), then the variable memory in use, and a
// warning when the stack's place would overwrite something
// (StackPlacementWarning).
void PrintPageLengths(MessagePrinter print, bool variableLength);
// False, with an error printed for each, when pages are longer than 16 KB
// ("ERROR: The binary code of page k exceeds 16kb." and a line with the
// page's file and by how much) or end below their start.
bool CheckPageLengths(MessagePrinter print);

}  // namespace driver
