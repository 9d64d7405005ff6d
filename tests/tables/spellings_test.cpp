// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/spellings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nutrimap::tables {
namespace {

bool Holds(const std::vector<std::string>& spellings, const std::string& word) {
  return std::find(spellings.begin(), spellings.end(), word) != spellings.end();
}

TEST(SpellingsOf, ReadsTheWordTablesBothWaysAndNoFurther) {
  const struct {
    const char* word;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
  } cases[] = {
      {"breast", {"BREAST", "BRST"}, {}},
      {"BRST", {"BRST", "BREAST"}, {}},
      {"cooked", {"COOKED", "CKD"}, {}},
      {"sweet", {"SWEET", "SWT"}, {"SWTND"}},
      {"oatmeal", {"OATMEAL", "OATS"}, {}},
      {"fiber", {"FIBER", "FIBRE"}, {}},
      // Joined through the tables: BROILER, BRLR and USDA's BRLER are one word.
      {"BRLER", {"BRLER", "BRLR", "BROILER"}, {"BROILERS"}},
      // CHOC is chocolate; only in a food named BEEF is it the grade choice.
      {"CHOC", {"CHOC", "CHOCOLATE"}, {"CHOICE", "CHOIC"}},
      // Short forms that are words of their own are not taken for their long word.
      {"red", {"RED"}, {"REDUCED"}},
      {"zzyzx", {"ZZYZX"}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> spellings = SpellingsOf(c.word);
    ASSERT_FALSE(spellings.empty()) << c.word;
    EXPECT_EQ(spellings.front(), c.holds.front()) << c.word;
    for (const std::string& word : c.holds)
      EXPECT_TRUE(Holds(spellings, word)) << c.word << " " << word;
    for (const std::string& word : c.lacks)
      EXPECT_FALSE(Holds(spellings, word)) << c.word << " " << word;
  }
  EXPECT_EQ(SpellingsOf("red").size(), 1u);
}

}  // namespace
}  // namespace nutrimap::tables
