/*
 * Answers the colouring's keyword questions from two case-insensitive hash indexes, one per editor
 * word list, each built on its first lookup and kept from then on. A lookup upper-cases the word
 * and returns the list index, which BasicKeyword or AssemblerKeyword turn back into the list's own
 * spelling.
 */
#include "editor/colouring_words.h"

#include <unordered_map>

#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace editor {

namespace {

// Upper-cased entry -> index of its first occurrence: colouring looks up
// every word of every visible line on every frame.
template <typename List>
std::unordered_map<String, int> IndexOf(const List& list) {
  std::unordered_map<String, int> index;
  // emplace keeps a key already present, so a word listed twice maps to its first index.
  for (int i = 0; i < static_cast<int>(list.size()); ++i) index.emplace(core::ToUpper(list[i]), i);
  return index;
}

int Find(const std::unordered_map<String, int>& index, const String& word) {
  auto it = index.find(core::ToUpper(word));
  return it == index.end() ? -1 : it->second;
}

}  // namespace

int FindBasicKeyword(const String& word) {
  static const auto index = IndexOf(core::g_editorBasicKeywords);
  return Find(index, word);
}

int FindAssemblerKeyword(const String& word) {
  static const auto index = IndexOf(core::g_editorAsmKeywords);
  return Find(index, word);
}

const String& BasicKeyword(int index) { return core::g_editorBasicKeywords[index]; }
const String& AssemblerKeyword(int index) { return core::g_editorAsmKeywords[index]; }

String BasicKeywordSpelling(const String& word) {
  int i = FindBasicKeyword(word);
  return i < 0 ? String() : BasicKeyword(i);
}

bool IsAsmKeyword(const String& word) { return FindAssemblerKeyword(word) >= 0; }

}  // namespace editor
