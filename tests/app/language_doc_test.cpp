// The language reference cannot drift from the compiler: every example of
// docs/language.md is built from the command line, as a user would build
// it, and every word the compiler knows is described there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/language_doc.h"
#include "app/startup.h"
#include "core/language_tables.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using language_doc::Block;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

class LanguageDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = language_doc::ReadDocument();
    ASSERT_FALSE(document_.empty()) << language_doc::DocumentPath();
    blocks_ = language_doc::Blocks(document_);
    char pattern[] = "/tmp/vorlane-doc-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A folder of its own for the example: the document's files and the
  // shipped files the example names (the songs, effects and data of
  // examples/), nothing else, so an example whose files a user would not
  // find fails.
  fs::path FolderFor(const Block& example, const std::string& target) const {
    fs::path folder = root_ / ("line" + std::to_string(example.line) + "-" + target);
    fs::create_directories(folder);
    language_doc::WriteFilesFor(example, blocks_, folder);
    return folder;
  }

  struct Run {
    int code;
    std::string out;
  };
  Run Build(const Block& example, const std::string& target = "ROM") const {
    fs::path folder = FolderFor(example, target);
    fs::path project = folder / "example.msxproj";
    std::ofstream(project, std::ios::binary) << example.text;
    std::vector<std::string> args = {"vorlane", "-FILEPROJ=" + project.string(), "-TARGET=" + target};
    ::testing::internal::CaptureStdout();
    int code = app::RunProgram(args);
    return {code, ::testing::internal::GetCapturedStdout()};
  }

  // The example's text built in a folder of its own (`tag`): the exit code
  // and the cartridge image.
  struct Image {
    int code;
    std::string out, rom;
  };
  Image BuildText(const Block& example, const std::string& text, const std::string& tag) const {
    fs::path folder = root_ / ("line" + std::to_string(example.line) + "-" + tag);
    fs::create_directories(folder);
    language_doc::WriteFilesFor(example, blocks_, folder);
    fs::path project = folder / "example.msxproj";
    std::ofstream(project, std::ios::binary) << text;
    ::testing::internal::CaptureStdout();
    int code = app::RunProgram({"vorlane", "-FILEPROJ=" + project.string(), "-TARGET=ROM"});
    std::string out = ::testing::internal::GetCapturedStdout();
    return {code, out, platform::LoadFileBytes((folder / "example.rom").string()).value_or("")};
  }

  std::string document_;
  std::vector<Block> blocks_;
  fs::path root_;
};

// The words the compiler reads without regard to letter case: statement
// words, directives, functions, types, And, Or, Xor and the key names.
bool IsCaselessWord(const std::string& word) {
  const std::string upper = Upper(word);
  for (const String& k : core::g_keywords)
    if (Upper(platform::NarrowToBytes(k)) == upper) return true;
  for (const String& f : core::g_builtinFunctionNames)
    if (platform::NarrowToBytes(f) == upper) return true;
  for (const char* w : {"BYTE", "INT", "FLOAT", "STRING", "AND", "OR", "XOR", "#IF", "TARGET", "#ENDIF"})
    if (upper == w) return true;
  return upper.size() > 3 && upper.compare(0, 3, "KEY") == 0;
}

// Each caseless word outside texts and comments written "pRiNt".
std::string InMixedCase(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    if (c == '\'' && !quoted) {
      size_t end = text.find('\n', i);
      out += text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      if (end == std::string::npos) break;
      i = end - 1;
      continue;
    }
    auto wordChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '#'; };
    if (quoted || !wordChar(c)) {
      out += c;
      continue;
    }
    size_t end = i;
    while (end < text.size() && wordChar(text[end])) ++end;
    std::string word = text.substr(i, end - i);
    if (IsCaselessWord(word))
      for (size_t k = 0; k < word.size(); ++k)
        word[k] = static_cast<char>(k % 2 ? std::toupper(static_cast<unsigned char>(word[k]))
                                          : std::tolower(static_cast<unsigned char>(word[k])));
    out += word;
    i = end - 1;
  }
  return out;
}

// A blank after every comma outside texts and comments.
std::string WithBlanksAfterCommas(const std::string& text) {
  std::string out;
  bool quoted = false, comment = false;
  for (char c : text) {
    if (c == '\n') comment = false;
    if (c == '"' && !comment) quoted = !quoted;
    if (c == '\'' && !quoted) comment = true;
    out += c;
    if (c == ',' && !quoted && !comment) out += ' ';
  }
  return out;
}

TEST_F(LanguageDoc, EveryExampleBuildsAndEveryRefusedOneFails) {
  int built = 0, refused = 0;
  for (const Block& b : blocks_) {
    if (b.language != "basic" || !b.file.empty()) continue;
    SCOPED_TRACE("docs/language.md:" + std::to_string(b.line));
    Run run = Build(b);
    if (b.refused) {
      ++refused;
      EXPECT_NE(run.code, 0) << b.text << run.out;
      if (!b.message.empty()) {
        EXPECT_NE(run.out.find(b.message), std::string::npos) << b.text << run.out;
      }
    } else {
      ++built;
      EXPECT_EQ(run.code, 0) << b.text << run.out;
      // The examples hold for disk programs too.
      Run disk = Build(b, "DSK");
      EXPECT_EQ(disk.code, 0) << b.text << disk.out;
    }
  }
  // A document whose blocks the reader could not find would pass empty.
  EXPECT_GE(built, 20);
  EXPECT_GE(refused, 10);
}

TEST_F(LanguageDoc, EveryBlockIsClosedAndNamedFilesAreUnique) {
  std::vector<std::string> names;
  for (const Block& b : blocks_) {
    SCOPED_TRACE("docs/language.md:" + std::to_string(b.line));
    EXPECT_FALSE(b.language.empty()) << "a fence without a language";
    if (b.file.empty()) continue;
    EXPECT_EQ(std::count(names.begin(), names.end(), b.file), 0) << b.file;
    names.push_back(b.file);
  }
  size_t fences = 0;
  for (size_t at = document_.find("\n```"); at != std::string::npos; at = document_.find("\n```", at + 1)) ++fences;
  EXPECT_EQ(fences, 2 * blocks_.size());
}

// Every statement and clause word, directive and built-in function that the
// compiler knows is named in the reference, in code type.
TEST_F(LanguageDoc, NamesEveryWordTheCompilerKnows) {
  std::string lower = Lower(document_);
  auto named = [&](const std::string& word) {
    std::string w = Lower(word);
    for (size_t at = lower.find("`" + w); at != std::string::npos; at = lower.find("`" + w, at + 1)) {
      char after = at + 1 + w.size() < lower.size() ? lower[at + 1 + w.size()] : ' ';
      if (!std::isalnum(static_cast<unsigned char>(after))) return true;
    }
    return false;
  };
  for (const String& k : core::g_keywords) {
    std::string word = platform::NarrowToBytes(k);
    if (word.back() == '=') word.pop_back();
    EXPECT_TRUE(named(word)) << word;
  }
  for (const String& f : core::g_builtinFunctionNames) EXPECT_TRUE(named(platform::NarrowToBytes(f))) << platform::NarrowToBytes(f);
}

// Every statement, directive and function is shown at work in an example
// that builds; the keywords without a statement are only named.
TEST_F(LanguageDoc, EveryWordTheCompilerKnowsIsInAnExampleThatBuilds) {
  std::string examples;
  for (const Block& b : blocks_)
    if (b.language == "basic" && !b.refused) examples += Lower(b.text) + "\n";
  auto used = [&](std::string word) {
    word = Lower(word);
    for (size_t at = examples.find(word); at != std::string::npos; at = examples.find(word, at + 1)) {
      bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(examples[at - 1]));
      size_t end = at + word.size();
      bool after = end >= examples.size() || !std::isalnum(static_cast<unsigned char>(examples[end]));
      if (before && after) return true;
    }
    return false;
  };
  const std::vector<std::string> onlyNamed = {"#Target", "DrawNumber", "AddNumber", "Out"};
  for (const String& k : core::g_keywords) {
    std::string word = platform::NarrowToBytes(k);
    if (std::find(onlyNamed.begin(), onlyNamed.end(), word) != onlyNamed.end()) continue;
    EXPECT_TRUE(used(word)) << word;
  }
  for (const String& f : core::g_builtinFunctionNames) EXPECT_TRUE(used(platform::NarrowToBytes(f))) << platform::NarrowToBytes(f);
}

// Every example builds the same cartridge with its words in mixed letter
// case and with a blank after each comma; a refused one stays refused.
TEST_F(LanguageDoc, EveryExampleBuildsTheSameRespelled) {
  int compared = 0;
  for (const Block& b : blocks_) {
    if (b.language != "basic" || !b.file.empty()) continue;
    SCOPED_TRACE("docs/language.md:" + std::to_string(b.line));
    const Image plain = BuildText(b, b.text, "plain");
    const struct {
      const char* tag;
      std::string text;
    } respelled[] = {{"case", InMixedCase(b.text)}, {"commas", WithBlanksAfterCommas(b.text)}};
    for (const auto& r : respelled) {
      const Image image = BuildText(b, r.text, r.tag);
      EXPECT_EQ(image.code, plain.code) << r.text << image.out;
      EXPECT_TRUE(image.rom == plain.rom) << r.text << image.out;
      ++compared;
    }
  }
  EXPECT_GE(compared, 40);
}

}  // namespace
