#pragma once
// One entry of the statement array taken apart: comment, label, mnemonic and
// the two operands.
#include <vector>

#include "platform/text.h"

namespace assembler {

inline constexpr char16_t kColonCode = 1;        // ":" outside quotes
inline constexpr char16_t kQuotedBlankCode = 2;  // blank inside quotes

struct StatementParts {
  String comment;   // from the first ";" outside quotes, or empty
  String label;     // before the first ":" outside quotes, trimmed
  bool hasLabel = false;
  std::vector<String> words;  // the statement split at blanks, "," a word of its own
  String mnemonic, op1, op2;  // as written; operands without blanks but between two names or numbers
  bool tooLong = false;       // more words than a statement may hold: not assembled
};

// Replaces the player marker words by the addresses recorded so far.
String ReplaceMarkerWords(const String& line);
void SplitStatement(const String& line, StatementParts& parts);
// All words after the mnemonic, joined as the operands are.
String JoinOperandWords(const StatementParts& parts);

}  // namespace assembler
