/*
 * Keeps the page's runtime library files in g_libraryFiles, counted by g_libraryFileCount. It
 * fills the page's assembly text by replacing placeholders with include lines and with the equate
 * table from g_equateNames and g_equateValues. Every RequireLibraryFile call for a page has to
 * come before that page's FillIncludes.
 */
#include "core/library_files.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/language_tables.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace core {

void RequireLibraryFile(const String& name) {
  for (int i = 0; i < g_libraryFileCount; ++i)
    if (g_libraryFiles[static_cast<size_t>(i)] == name) return;
  // A name past the array's capacity is reported and dropped, and the list stays as it was.
  if (g_libraryFileCount < 0 || g_libraryFileCount >= static_cast<int>(g_libraryFiles.size())) {
    ReportErrorText(u"Too many library files: a page can include " +
                    IntToText(kLibraryFileCapacity) + u" files");
    return;
  }
  g_libraryFiles[static_cast<size_t>(g_libraryFileCount++)] = name;
}

String FillIncludes(const String& page) {
  String lines;
  for (int i = 0; i < g_libraryFileCount; ++i)
    lines += u"#include \"" + g_libraryFiles[static_cast<size_t>(i)] + u"\"" + g_crlf;
  return ReplaceAll(page, u"@INCLUDES@", lines);
}

String FillEquates(const String& page, int run) {
  // Example: an equate of 16 is written $0010 in run 0, and in run 1 it is written 16 past
  // kVariableAreaStart.
  int base = run == 1 ? kVariableAreaStart : 0;
  String lines;
  for (int i = 0; i < g_equateCount; ++i) {
    size_t s = static_cast<size_t>(i);
    lines += g_equateNames[s] + u" equ $" + FormatHex4(g_equateValues[s] + base) + g_crlf;
  }
  lines += g_crlf;
  return ReplaceAll(page, u"@EQUINCLUDE@", lines);
}

}  // namespace core
