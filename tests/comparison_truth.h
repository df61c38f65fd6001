#pragma once
// What a comparison of the language answers for two values of one C++ type:
// the truth the tests expect of the code the compiler makes.
#include <string>

namespace comparison_truth {

// op is one of "=", "<>", "<", ">", "<=", ">=".
template <typename T>
bool Holds(const std::string& op, const T& l, const T& r) {
  if (op == "=") return l == r;
  if (op == "<>") return l != r;
  if (op == "<") return l < r;
  if (op == ">") return l > r;
  if (op == "<=") return l <= r;
  return l >= r;
}

}  // namespace comparison_truth
