/*
 * Splits command lines as a POSIX shell does and starts programs detached through a double fork.
 * Split scans the text once while tracking the open quote, and both public splitters run it and
 * keep one of its two results. StartDetached clears the file-wide error text, sets it on failure,
 * and LastStartError returns it.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

struct SplitWords {
  std::vector<std::string> words;
  // Set when the text ends inside a quote; the partial word is still kept as the last word.
  bool unclosed = false;
};

SplitWords Split(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word.push_back(c);
    } else if (quote == '"') {
      // Inside double quotes a backslash escapes only the four listed characters; before any other
      // character it stays as a literal backslash.
      if (c == '"') quote = 0;
      else if (c == '\\' && i + 1 < text.size() && std::string("\"\\$`").find(text[i + 1]) != std::string::npos)
        word.push_back(text[++i]);
      else word.push_back(c);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '\'' || c == '"') quote = c;
      else if (c == '\\' && i + 1 < text.size()) word.push_back(text[++i]);
      else word.push_back(c);
    }
  }
  if (inWord) words.push_back(word);
  return {words, quote != 0};
}

}  // namespace

std::vector<std::string> SplitCommandWords(const std::string& text) { return Split(text).words; }

bool HasUnclosedQuote(const std::string& text) { return Split(text).unclosed; }

namespace {

std::string s_lastStartError;

int StartFailed(int error) {
  s_lastStartError = std::strerror(error != 0 ? error : EIO);
  return -1;
}

}  // namespace

std::string LastStartError() { return s_lastStartError; }

int StartDetached(const std::vector<std::string>& argv) {
  s_lastStartError.clear();
  if (argv.empty() || argv[0].empty()) return StartFailed(ENOENT);
  for (const std::string& a : argv)
    if (a.find('\0') != std::string::npos) {
      s_lastStartError = "a NUL byte in the program's name or its arguments";
      return -1;
    }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild reports a failed exec through a pipe closed on success.
  int fds[2];
  // O_CLOEXEC closes the write end when exec succeeds, so the parent's read sees end of file and
  // returns 0.
  if (pipe2(fds, O_CLOEXEC) != 0) return StartFailed(errno);
  pid_t child = fork();
  if (child < 0) {
    int error = errno;
    close(fds[0]);
    close(fds[1]);
    return StartFailed(error);
  }
  if (child == 0) {
    setsid();
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execvp(args[0], args.data());
      int err = errno;
      ssize_t ignored = write(fds[1], &err, sizeof err);
      (void)ignored;
      _exit(127);
    }
    if (grandchild < 0) {
      int err = errno;
      ssize_t ignored = write(fds[1], &err, sizeof err);
      (void)ignored;
    }
    // The grandchild outlives this short-lived child and is reparented, so the caller only has to
    // reap this one.
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(fds[1]);
  int status = 0;
  // Reaps the intermediate child at once, so it leaves no zombie.
  waitpid(child, &status, 0);
  int err = 0;
  // Blocks until every write end is closed: 0 bytes means exec succeeded, and a full int is the
  // errno from execvp or fork.
  ssize_t n = read(fds[0], &err, sizeof err);
  close(fds[0]);
  bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (forked && n == 0) return 0;
  // A short read, or a failed exit with no reported code, is given as ECHILD.
  return StartFailed(n == static_cast<ssize_t>(sizeof err) ? err : ECHILD);
}

}  // namespace platform
