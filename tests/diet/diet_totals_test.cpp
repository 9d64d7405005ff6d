// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_totals.h"

#include <gtest/gtest.h>

#include "program_run.h"

namespace nutrimap {
namespace {

using testing::Record;

// Checks the adding up of a diet's nutrients and the six-character texts made from the sums.
// Totals are whole numbers of thousandths, so 1.5 is held as 1500 and sums stay exact. A diet line
// is built here as a four-character quantity in front of a food record, and each line is added on
// to totals that must start at zero.
std::string Line(const std::string& quantity, const std::string& record) {
  return quantity + record;
}

TEST(TotalText, IsTheTotalRightAlignedInSixCharactersAndCutWhenLonger) {
  // Digits past the sixth character are cut, not rounded: 12345.678 gives "12345." and 1234567
  // gives "123456". A value below one has no leading zero.
  const struct {
    int64_t thousandths;
    const char* text;
  } cases[] = {
      {0, "     0"},        {1234500, "1234.5"},    {250, "   .25"},      {450000, "   450"},
      {12345500, "12345."}, {1234567000, "123456"}, {12345678, "12345."}, {100000, "   100"},
      {500, "    .5"},      {1, "  .001"},
  };
  for (const auto& c : cases) EXPECT_EQ(TotalText(c.thousandths), c.text) << c.thousandths;
}

TEST(DietTotals, AreExactSumsOfQuantityTimesEachValue) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    NutrientTotals totals;
  };
  const std::string food = Record("A FOOD", "250", "1.5", "30", "12.5", ".25");
  const std::string fibre = Record("FIBRE", "0", ".1");
  // Three times .1 must give exactly 300 thousandths, which binary fractions would miss. " 1 2"
  // counts as 1, and .5 of .1 is 50 thousandths.
  const Case cases[] = {
      {"two portions", {Line("   2", food)}, {500000, 3000, 60000, 25000, 500}},
      {"no drift over three tenths",
       {Line("   1", fibre), Line("   1", fibre), Line("   1", fibre)},
       {0, 300, 0, 0, 0}},
      {"quantity 0 adds nothing", {Line("   0", food)}, {0, 0, 0, 0, 0}},
      {"blank quantity adds nothing", {Line("    ", food)}, {0, 0, 0, 0, 0}},
      {"a quantity read up to its space", {Line(" 1 2", food)}, {250000, 1500, 30000, 12500, 250}},
      {"a fraction of a portion from a file", {Line(".5  ", fibre)}, {0, 50, 0, 0, 0}},
      {"a blank line", {std::string(84, ' ')}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    NutrientTotals totals{};
    for (const std::string& line : c.lines) AddLineToTotals(totals, line);
    EXPECT_EQ(totals, c.totals) << c.what;
  }
}

TEST(DietTotals, TheLargestDietDoesNotOverflowAndShowsCut) {
  NutrientTotals totals{};
  const std::string line = Line("9999", Record("BIG", "999", "9999", "9999", "9999", "9999"));
  for (int i = 0; i < 20; ++i) AddLineToTotals(totals, line);
  // The sum, 199780020000, is far beyond 32 bits, so the product starts from an int64_t. Its text
  // keeps the first six digits of 199780020.
  EXPECT_EQ(totals[0], int64_t{20} * 9999 * 999 * 1000);
  EXPECT_EQ(totals[1], int64_t{20} * 9999 * 9999 * 1000);
  EXPECT_EQ(TotalsTextOf(totals),
            (NutrientTexts{"199780", "199960", "199960", "199960", "199960"}));
}

}  // namespace
}  // namespace nutrimap
