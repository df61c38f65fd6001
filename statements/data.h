#pragma once
// DATAB, DATAI, DATAF and DATAS: tables of constant bytes, integers, floats
// and strings laid into the code stream as "defb" lines, walked at run time
// by the READ statements.
#include <vector>

#include "platform/text.h"

namespace statements {

String CompileDataBytesStatement(const String& line);
String CompileDataIntsStatement(const String& line);
String CompileDataFloatsStatement(const String& line);
String CompileDataStringsStatement(const String& line);

// The pieces of a comma-separated list; commas inside double quotes do not
// separate, and the pieces keep their quotes and blanks.
std::vector<String> SplitQuotedList(const String& text);

// The label that the page gives the first byte of its first DATA table.
extern const String kFirstDataTableLabel;

bool IsDataStatement(const String& line);

// A run of normalised lines that holds DATA statements and nothing else but
// label lines and empty lines: first is the first of the label lines just in
// front of the first DATA statement, firstData that statement, last the last
// DATA statement of the run.
struct DataRun {
  size_t first = 0, firstData = 0, last = 0;
};
std::vector<DataRun> FindDataRuns(const std::vector<String>& lines);

}  // namespace statements
