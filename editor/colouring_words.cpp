#include "editor/colouring_words.h"

#include "core/language_tables.h"
#include "core/text_helpers.h"

namespace editor {

String BasicKeywordSpelling(const String& word) {
  String upper = core::ToUpper(word);
  for (const String& k : core::g_editorBasicKeywords)
    if (core::ToUpper(k) == upper) return k;
  return String();
}

bool IsAsmKeyword(const String& word) {
  String upper = core::ToUpper(word);
  for (const String& k : core::g_editorAsmKeywords)
    if (core::ToUpper(k) == upper) return true;
  return false;
}

}  // namespace editor
