// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The arithmetic of recipes and portions, by known answers worked out by hand from the
// records: exact in thousandths, a half rounded up on the decimal value, and the round trips
// that must give a food back unchanged.
#include "diet/diet_recipe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "food/food_portion.h"
#include "food/food_record.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::Record;

// The five value columns of a record, as one text.
std::string ValuesOf(const std::string& record) {
  return record.substr(kDescriptionLength);
}

TEST(QuotientRounding, IsHalfUpOnTheExactValueWithTheImportsDecimals) {
  const struct {
    int64_t numerator;
    int64_t denominator;
    FoodColumn column;
    const char* text;  // nullptr: does not fit
  } cases[] = {
      {4010, 2000, FoodColumn::Fibre, "2.01"},    // 2.005: 200.49999999999997 hundredths in doubles
      {8030, 2000, FoodColumn::Fat, "4.02"},      // 4.015
      {57900, 2000, FoodColumn::Fibre, "  29"},   // 28.95: one decimal from 10, then half up
      {413000, 2000, FoodColumn::Energy, "207"},  // 206.5
      {9996, 1000, FoodColumn::Fat, "  10"},      // 9.996 rounds to 10, not "10.00"
      {99951, 1000, FoodColumn::Fat, " 100"},     // 99.951: whole from 100
      {1, 3000, FoodColumn::Protein, "   0"},     // a third of a thousandth
      {5, 1000, FoodColumn::Protein, " .01"},     // .005
      {999499, 1000, FoodColumn::Energy, "999"},
      {999500, 1000, FoodColumn::Energy, nullptr},
      {9999499, 1000, FoodColumn::Carbohydrate, "9999"},
      {9999500, 1000, FoodColumn::Carbohydrate, nullptr},
      {-1, 1000, FoodColumn::Fat, nullptr},
      {1, 0, FoodColumn::Fat, nullptr},
      {INT64_MAX / 100, 1, FoodColumn::Fat, nullptr},
  };
  for (const auto& c : cases) {
    const auto text = ColumnTextForQuotient(c.numerator, c.denominator, c.column);
    if (c.text == nullptr)
      EXPECT_FALSE(text) << c.numerator << "/" << c.denominator;
    else
      EXPECT_EQ(text.value_or("none"), c.text) << c.numerator << "/" << c.denominator;
  }
}

TEST(Recipe, OfTwoFoodsAndTwoServingsIsWorkedOutExactly) {
  // One of A and two of B make 413 kcal, 4.01 fibre, 57.9 carbohydrate, 8.03 fat and 18.16
  // protein; a serving is half: 206.5, 2.005, 28.95, 4.015 and 9.08. The halves of fibre
  // and fat fall on a 5 that binary floating point holds a hair below (2.005 x 100 is
  // 200.49999999999997 in doubles), so they would round down there.
  const std::string a = Record("FOOD A (1 CUP, 200G)", "251", ".17", "30.5", "2.53", "10.2");
  const std::string b = Record("FOOD B (1 SLICE, 30G)", "81", "1.92", "13.7", "2.75", "3.98");
  NutrientTotals totals{};
  AddLineToTotals(totals, "   1" + a);
  AddLineToTotals(totals, "   2" + b);
  const WorkedRecord dish = RecipeRecord("DISH (1 BOWL, 230G)", totals, 2000);
  ASSERT_FALSE(dish.problem) << *dish.problem;
  EXPECT_EQ(dish.record, Record("DISH (1 BOWL, 230G)", "207", "2.01", "29", "4.02", "9.08"));

  // Servings need not be whole: 413 kcal in 2.5 servings is 165.2.
  EXPECT_EQ(ValuesOf(RecipeRecord("DISH", totals, 2500).record), " 165  1.6 23.2 3.21 7.26");
  // A serving too rich for its column is refused, naming the value.
  const std::string oil = Record("OIL (1 CUP, 216G)", "999", "0", "0", "216", "0");
  NutrientTotals rich{};
  AddLineToTotals(rich, "   2" + oil);
  const WorkedRecord refused = RecipeRecord("OIL DISH", rich, 1000);
  EXPECT_EQ(refused.problem.value_or(""), "kcal 1998 does not fit its column (999 at most)");
}

TEST(Portion, IsReadFromTheEndOfTheDescription) {
  const struct {
    const char* description;
    const char* food;
    const char* label;
    int64_t grams;  // 0: no portion with a weight
  } cases[] = {
      {"FLOUR, WHEAT (1 CUP, 125G)", "FLOUR, WHEAT", "1 CUP", 125000},
      {"CHEESE (100G)", "CHEESE", "", 100000},
      {"OIL, OLIVE (1 TBSP, 13.5G)     ", "OIL, OLIVE", "1 TBSP", 13500},
      {"MILK (1 CUP, (244G)) ", "", "", 0},
      {"EGG (1 LARGE)", "", "", 0},
      {"EGG (1 LARGE, G)", "", "", 0},
      {"EGG (0G)", "", "", 0},
      {"EGG (1.2.3G)", "", "", 0},
      {"EGG 50G", "", "", 0},
      {"", "", "", 0},
  };
  for (const auto& c : cases) {
    const std::optional<Portion> portion = PortionOf(c.description);
    ASSERT_EQ(portion.has_value(), c.grams != 0) << c.description;
    if (!portion) continue;
    EXPECT_EQ(portion->food, c.food);
    EXPECT_EQ(portion->label, c.label);
    EXPECT_EQ(portion->grams, c.grams);
  }
}

TEST(Portion, ScalesTheValuesToTheNewWeightExactly) {
  const std::string cheddar =
      Record("CHEESE, CHEDDAR (1 CUP, 132G)", "533", "0", "4.08", "44", "30.2");
  const std::string fat = Record("NUT BUTTER (100G)", "600", "0", "0", "1.23", "0");
  const struct {
    const std::string& record;
    int64_t grams;
    const char* label;
    std::string expected;  // a record, or the problem
  } cases[] = {
      // 533 x 40 / 132 = 161.5, 4.08 x 40 / 132 = 1.236, 13.33, 9.152.
      {cheddar, 40000, "", Record("CHEESE, CHEDDAR (40G)", "162", "0", "1.24", "13.3", "9.15")},
      {cheddar, 30000, "1 SLICE",
       Record("CHEESE, CHEDDAR (1 SLICE, 30G)", "121", "0", ".93", "10", "6.86")},
      {cheddar, 12500, "", Record("CHEESE, CHEDDAR (12.5G)", "50", "0", ".39", "4.17", "2.86")},
      // 1.23 x 50 / 100 = .615 exactly, which a double holds below the half.
      {fat, 50000, "", Record("NUT BUTTER (50G)", "300", "0", "0", ".62", "0")},
      {fat, 200000, "", "kcal 1200 does not fit its column (999 at most)"},
      {cheddar, 30000, "A LABEL FAR TOO LONG FOR THE FIFTY-SIX COLUMNS",
       "\"CHEESE, CHEDDAR (A LABEL FAR TOO LONG FOR THE FIFTY-SIX COLUMNS, 30G)\" is longer "
       "than 56 characters"},
      {Record("EGG (1 LARGE)", "72"), 100000, "",
       "its description carries no weight in grams, such as (1 CUP, 125G)"},
  };
  for (const auto& c : cases) {
    const WorkedRecord built = RecordAtWeight(c.record, c.grams, c.label);
    EXPECT_EQ(built.problem ? *built.problem : built.record, c.expected) << c.grams;
  }
}

// Every bundled food: a recipe of one portion in one serving, and the food re-portioned to
// its own weight, give the food's record back byte for byte.
TEST(RoundTrips, GiveEveryBundledFoodBackAsItIs) {
  std::ifstream listing(std::string(NUTRIMAP_DATA_DIR) + "/bundled_foods.txt");
  ASSERT_TRUE(listing) << "no bundled food listing";
  std::string record;
  int foods = 0;
  while (std::getline(listing, record)) {
    ++foods;
    const WorkedRecord recipe =
        RecipeRecord(DescriptionOf(record), ProductsOfLine("   1" + record), 1000);
    EXPECT_EQ(recipe.record, record);
    const std::optional<Portion> portion = PortionOf(DescriptionOf(record));
    ASSERT_TRUE(portion) << record;
    EXPECT_EQ(RecordAtWeight(record, portion->grams, "").record, record);
    // Its own label given again takes the way of a new description, to the same record.
    if (!portion->label.empty()) {
      EXPECT_EQ(RecordAtWeight(record, portion->grams, portion->label).record, record);
    }
  }
  EXPECT_EQ(foods, 2400);
  // A value kept with more decimals than the import keeps comes back too.
  const std::string typed = Record("TYPED (1 CUP, 10G)", "1", ".125", "0", "0", "0");
  EXPECT_EQ(RecordAtWeight(typed, 10000, "").record, typed);
}

}  // namespace
}  // namespace nutrimap
