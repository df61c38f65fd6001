#pragma once
// The files a command-line build writes (image, generated assembly, log):
// none may land on a file the build reads, nor two on one file.
#include <string>
#include <vector>

#include "platform/text.h"

namespace driver {

// "log.txt" beside the project; in the current folder for a bare name.
std::string BatchLogPath();

// Every file the run has read (settings, tables, option file, project,
// pages, includes) and the project file, read or not.
std::vector<std::string> BuildInputs();

struct PlannedOutput {
  std::string path;
  String what;  // "the log", ...
};
// What is wrong with the outputs, naming both files: the first one that
// is (or leads to) a kind no output is written to, is a file the program
// ships in its data folder (tables, images, template disks, fonts, the
// library), would be written over an input, or two that are one file. Empty when they
// may all be written.
String OutputClash(const std::vector<PlannedOutput>& outputs, const std::vector<std::string>& inputs);

// The first line of every saved generated assembly, by which a later build
// knows it may replace the file.
String GeneratedAssemblyHeader(const String& projectName);
// The file starts with that line (it was written by a build).
bool WrittenByABuild(const std::string& path);

}  // namespace driver
