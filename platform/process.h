#pragma once
// Starting programs without a shell.
#include <string>
#include <vector>

namespace platform {

// Words of a command line as a POSIX shell splits them (blanks separate;
// single quotes, double quotes and backslashes quote), with no expansion
// and nothing run. A quote left open runs to the end of the text.
std::vector<std::string> SplitCommandWords(const std::string& text);
// True when a single or double quote of the text is never closed: a shell
// would not accept the line.
bool HasUnclosedQuote(const std::string& text);

// Starts the program argv[0] (searched in PATH when it holds no "/") with
// the arguments, detached: the caller does not wait and leaves no zombie.
// 0 when it started, -1 when it could not be started (a text holding a NUL
// byte, which would be cut there, is not started).
int StartDetached(const std::vector<std::string>& argv);
// Why the last StartDetached failed ("No such file or directory", ...).
std::string LastStartError();

}  // namespace platform
