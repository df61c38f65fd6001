#pragma once
// The examples of docs/language.md, taken out of the Markdown as the tests
// of the document need them.
//
// A fenced block is an example when its info string starts with "basic".
// More words of the info string mark it:
//   file=NAME   the block is a file the other examples use (a page, an
//               included assembly file), written beside every example and
//               not built alone;
//   run=NAME    the example also runs in openMSX (tests/e2e);
//   with=PATH   a file or folder of the project (examples/sound) whose files
//               a user copies beside the example; the tests copy them too.
// A block whose introducing paragraph (the text just before it) starts with
// "The compiler refuses this" must fail to build; the first text in
// backticks there is the message the build must print.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace language_doc {

struct Block {
  int line = 0;          // line of the opening fence, from 1
  std::string language;  // the first word of the info string
  std::string file;      // file=
  std::string run;       // run=
  std::vector<std::string> with;  // with=, paths from the project's root
  bool refused = false;
  std::string message;   // the refusal's message, when the line names one
  std::string text;      // lines joined by "\r\n", as the editor saves them
};

inline std::string DocumentPath() { return std::string(VORLANE_TESTS_DIR) + "/../docs/language.md"; }

inline std::string ReadDocument() {
  std::ifstream in(DocumentPath(), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Writes the document's named files and the shipped files that the example
// names into folder, as a user who copies the example has them.
inline void WriteFilesFor(const Block& example, const std::vector<Block>& blocks, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  for (const Block& b : blocks)
    if (!b.file.empty()) std::ofstream(folder / b.file, std::ios::binary) << b.text;
  for (const std::string& path : example.with) {
    fs::path shipped = fs::path(VORLANE_TESTS_DIR) / ".." / path;
    if (fs::is_directory(shipped)) {
      for (const fs::directory_entry& e : fs::directory_iterator(shipped))
        if (e.is_regular_file()) fs::copy_file(e.path(), folder / e.path().filename(), fs::copy_options::overwrite_existing);
    } else {
      fs::copy_file(shipped, folder / shipped.filename(), fs::copy_options::overwrite_existing);
    }
  }
}

inline bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

inline std::vector<Block> Blocks(const std::string& markdown) {
  std::vector<Block> blocks;
  std::istringstream in(markdown);
  std::string line, paragraph;
  bool paragraphEnded = true;
  Block* open = nullptr;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (open) {
      if (line == "```") {
        open = nullptr;
        continue;
      }
      open->text += line + "\r\n";
      continue;
    }
    if (StartsWith(line, "```")) {
      Block b;
      b.line = number;
      std::istringstream info(line.substr(3));
      std::string word;
      info >> b.language;
      while (info >> word) {
        if (StartsWith(word, "file=")) b.file = word.substr(5);
        if (StartsWith(word, "run=")) b.run = word.substr(4);
        if (StartsWith(word, "with=")) b.with.push_back(word.substr(5));
      }
      b.refused = StartsWith(paragraph, "The compiler refuses this");
      if (b.refused) {
        size_t open_tick = paragraph.find('`');
        size_t close_tick = open_tick == std::string::npos ? open_tick : paragraph.find('`', open_tick + 1);
        if (close_tick != std::string::npos) b.message = paragraph.substr(open_tick + 1, close_tick - open_tick - 1);
      }
      blocks.push_back(b);
      open = &blocks.back();
      paragraph.clear();
      paragraphEnded = true;
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) {
      paragraphEnded = true;
    } else if (paragraphEnded) {
      paragraph = line;
      paragraphEnded = false;
    } else {
      paragraph += " " + line;
    }
  }
  return blocks;
}

}  // namespace language_doc
