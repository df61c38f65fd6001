/*
 * Checks that Basic keyword lookup matches in any letter case and returns the list's spelling,
 * with an empty result for an unlisted word, and that the assembler keyword test accepts LDIR but
 * not mov.
 */
#include "editor/colouring_words.h"

#include <gtest/gtest.h>

using namespace editor;

TEST(ColouringWords, BasicWordsTakeTheSpellingOfTheList) {
  EXPECT_EQ(BasicKeywordSpelling(u"setpage"), u"SetPage");
  EXPECT_EQ(BasicKeywordSpelling(u"setvdp"), u"SetVDP");
  EXPECT_EQ(BasicKeywordSpelling(u"ENDIF"), u"EndIf");
  EXPECT_EQ(BasicKeywordSpelling(u"Sqrt"), u"");
  EXPECT_TRUE(IsAsmKeyword(u"LDIR"));
  EXPECT_FALSE(IsAsmKeyword(u"mov"));
}
