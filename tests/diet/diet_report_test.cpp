// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The numbers of a diet report, worked by hand: a diet's lines, totals, energy split, fibre
// per 1,000 kcal and its goals (the Daily Values and a goals file); a total too long for the
// screen's six characters; a diet of spirits alone; a week of seven diets; the goals file.
#include "diet/diet_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diet/diet_list.h"
#include "diet/diet_totals.h"
#include "diet_fixture.h"

namespace nutrimap {
namespace {

using testing::DietLineOf;
using testing::Record;

DietState DietOf(const std::vector<std::string>& lines) {
  DietState diet;
  for (size_t i = 0; i < lines.size(); ++i) diet.DietList[i] = lines[i];
  return diet;
}

// 2 of A and 3 of B, then a line without quantity, which ends what the screen shows: C
// after it is neither shown nor counted.
DietState HandDiet() {
  return DietOf({DietLineOf("   2", Record("FOOD A (1 BOWL)", "250", "1.5", "30", "12.5", ".25")),
                 DietLineOf("   3", Record("FOOD B, W/ \x9c", "120", "2.25", "15.5", "4", "8")),
                 DietLineOf("    ", Record("FOOD WITHOUT QUANTITY", "999", "99", "99", "99", "99")),
                 DietLineOf("   5", Record("FOOD C", "100", "1", "1", "1", "1"))});
}

TEST(DietReport, ADietWorkedByHandAgainstTheDailyValues) {
  const DietReport report = ReportOfDiet("LUNCH", HandDiet(), DailyValueGoals());
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[0].quantity, 2'000);
  EXPECT_EQ(report.lines[0].description, "FOOD A (1 BOWL)");
  EXPECT_EQ(report.lines[0].perPortion, (NutrientTotals{250'000, 1'500, 30'000, 12'500, 250}));
  EXPECT_EQ(report.lines[0].products, (NutrientTotals{500'000, 3'000, 60'000, 25'000, 500}));
  EXPECT_EQ(report.lines[1].description, "FOOD B, W/ £");
  EXPECT_EQ(report.lines[1].products, (NutrientTotals{360'000, 6'750, 46'500, 12'000, 24'000}));
  EXPECT_EQ(report.lines[2].quantity, 0);
  EXPECT_EQ(report.lines[2].products, (NutrientTotals{}));

  const TotalsAnalysis& a = report.analysis;
  EXPECT_EQ(a.totals, (NutrientTotals{860'000, 9'750, 106'500, 37'000, 24'500}));
  // Energy of the three: 426 + 333 + 98 = 857 kcal.
  EXPECT_EQ(a.energyShare, (std::array<Tenths, 3>{497, 389, 114}));
  EXPECT_EQ(a.fibrePer1000Kcal, Tenths{113});  // 9.75 g / 860 kcal = 11.34 g per 1,000
  EXPECT_EQ(a.percentOfTarget, (std::array<Tenths, 5>{430, 348, 387, 474, 490}));
  EXPECT_EQ(a.remains, (NutrientTotals{1'140'000, 18'250, 168'500, 41'000, 25'500}));
}

TEST(DietReport, ADietWorkedByHandAgainstAGoalsFile) {
  // kcal and protein given; fibre, carbohydrate and fat are the Daily Values scaled to 1,800.
  const GoalsRead goals = ReadGoals("nutrient,target\r\nkcal,1800\r\nprotein, 20\r\n");
  ASSERT_FALSE(goals.problem);
  const TotalsAnalysis a = ReportOfDiet("LUNCH", HandDiet(), goals.goals).analysis;
  EXPECT_EQ(a.targets, (NutrientTotals{1'800'000, 25'200, 247'500, 70'200, 20'000}));
  EXPECT_EQ(a.percentOfTarget, (std::array<Tenths, 5>{478, 387, 430, 527, 1225}));
  EXPECT_EQ(a.remains, (NutrientTotals{940'000, 15'450, 141'000, 33'200, -4'500}));
}

TEST(DietReport, ATotalCutOnTheScreenIsGivenWhole) {
  const DietState diet = DietOf({DietLineOf("9999", Record("BIG", "999", "12.5", "9999", "0", "1")),
                                 DietLineOf("   1", Record("SMALL", "1", ".25", "1", ".5", "0"))});
  const DietReport report = ReportOfDiet("BIG", diet, DailyValueGoals());
  const NutrientTotals whole = {9'989'002'000, 124'987'750, 99'980'002'000, 500, 9'999'000};
  EXPECT_EQ(report.analysis.totals, whole);
  // The screen's texts: cut where longer than six characters, the same number where not.
  NutrientTotals screen{};
  for (const std::string& line : diet.DietList) AddLineToTotals(screen, line);
  EXPECT_EQ(screen, whole);
  EXPECT_EQ(TotalsTextOf(screen),
            (NutrientTexts{"998900", "124987", "999800", "    .5", "  9999"}));
}

TEST(DietReport, SpiritsAloneHaveEnergyButNoSplit) {
  const DietState diet =
      DietOf({DietLineOf("   3", Record("ALCOHOLIC BEV, DISTILLED, GIN (1 FL OZ, 28G)", "73")),
              DietLineOf("   2", Record("ALCOHOLIC BEV, DISTILLED, RUM (1 FL OZ, 28G)", "64"))});
  const TotalsAnalysis a = ReportOfDiet("NIGHT", diet, DailyValueGoals()).analysis;
  EXPECT_EQ(a.totals, (NutrientTotals{347'000, 0, 0, 0, 0}));
  EXPECT_EQ(a.energyShare, (std::array<Tenths, 3>{}));
  EXPECT_EQ(a.fibrePer1000Kcal, Tenths{0});
  EXPECT_EQ(a.percentOfTarget, (std::array<Tenths, 5>{174, 0, 0, 0, 0}));
  // Nothing at all: no energy to divide fibre by either.
  const TotalsAnalysis none = ReportOfDiet("EMPTY", DietState(), DailyValueGoals()).analysis;
  EXPECT_EQ(none.energyShare, (std::array<Tenths, 3>{}));
  EXPECT_EQ(none.fibrePer1000Kcal, std::nullopt);
  EXPECT_EQ(none.remains, (NutrientTotals{2'000'000, 28'000, 275'000, 78'000, 50'000}));
}

TEST(DietReport, AWeekOfSevenDietsWithItsSumAndMean) {
  std::vector<DietReport> week;
  for (int day = 1; day <= 7; ++day) {
    std::vector<std::string> lines = {
        DietLineOf("   " + std::to_string(day), Record("DAY FOOD", "100", "1.5", "10", "2", "3"))};
    // Four thousandths of fibre on Wednesday: 42.004 g / 7 rounds up to 6.001.
    if (day == 3) lines.push_back(DietLineOf("   4", Record("SPICE", "0", ".001")));
    week.push_back(ReportOfDiet("DAY " + std::to_string(day), DietOf(lines), DailyValueGoals()));
  }
  EXPECT_EQ(week[2].analysis.totals, (NutrientTotals{300'000, 4'504, 30'000, 6'000, 9'000}));
  const Report report = BuildReport(week, DailyValueGoals());
  ASSERT_EQ(report.diets.size(), 7u);
  EXPECT_EQ(report.diets[6].name, "DAY 7");
  EXPECT_EQ(report.sum.totals, (NutrientTotals{2'800'000, 42'004, 280'000, 56'000, 84'000}));
  EXPECT_EQ(report.mean.totals, (NutrientTotals{400'000, 6'001, 40'000, 8'000, 12'000}));
  EXPECT_EQ(report.mean.percentOfTarget, (std::array<Tenths, 5>{200, 214, 145, 103, 240}));
  // The sum against seven days' goals: 2,800 kcal of 14,000 is the mean's 20%, not 140%.
  EXPECT_EQ(report.sum.targets, (NutrientTotals{14'000'000, 196'000, 1'925'000, 546'000, 350'000}));
  EXPECT_EQ(report.sum.remains[0], 11'200'000);
  EXPECT_EQ(report.sum.percentOfTarget, report.mean.percentOfTarget);
  // 40 g, 8 g and 12 g: 160 + 72 + 48 = 280 kcal.
  EXPECT_EQ(report.mean.energyShare, (std::array<Tenths, 3>{571, 257, 171}));
  EXPECT_EQ(report.sum.energyShare, report.mean.energyShare);
}

TEST(DietReport, EachSourceOfEnergyIsItsOwnKcalAndTheRestIsOther) {
  // 3 x (300 kcal, 10 g carbohydrate, 5 g fat, 5 g protein): 40 + 45 + 20 = 105 kcal of the
  // three a portion, the other 195 alcohol.
  const DietState diet =
      DietOf({DietLineOf("   3", Record("PUNCH (1 CUP)", "300", "0", "10", "5", "5"))});
  const TotalsAnalysis a = ReportOfDiet("PARTY", diet, DailyValueGoals()).analysis;
  EXPECT_EQ(a.energyOf, (std::array<int64_t, 3>{120'000, 135'000, 60'000}));
  EXPECT_EQ(a.otherEnergy, 585'000);
  const DietState lean =
      DietOf({DietLineOf("   1", Record("EGG WHITE", "17", "0", ".24", ".06", "3.6"))});
  const TotalsAnalysis b = ReportOfDiet("LEAN", lean, DailyValueGoals()).analysis;
  EXPECT_EQ(b.energyOf, (std::array<int64_t, 3>{960, 540, 14'400}));  // 15.9 kcal of 17
  EXPECT_EQ(b.otherEnergy, 1'100);
  // Three that give more than the kcal column holds leave nothing other, never below 0.
  const DietState over = DietOf({DietLineOf("   1", Record("NUTS", "100", "0", "10", "5", "5"))});
  EXPECT_EQ(ReportOfDiet("OVER", over, DailyValueGoals()).analysis.otherEnergy, 0);
}

TEST(DietReport, NutrientsFromTheTableWithPartialTotals) {
  // Per portion: the apple and the bread are in the table, the lard is not; the bread has no
  // calcium. 2 apples, 1.5 breads, 1 lard.
  const NutrientTable table = NutrientTable::FromText(
      "description\tsource\tsodium_mg\tiron_mg\tcalcium_mg\tsaturated_fat_g\n"
      "APPLE\t09003\t1\t0.15\t7.5\t0.035\n"
      "BREAD, WHITE\tcsv\t144\t0.8\t\t0.5\n");
  ASSERT_TRUE(table.Problems().empty());
  const DietState diet =
      DietOf({DietLineOf("   2", Record("APPLE", "52", "2.4", "13.8", ".2", ".3")),
              DietLineOf(" 1.5", Record("BREAD, WHITE", "81", "1.92", "13.7", "1.12", "3.98")),
              DietLineOf("   1", Record("LARD", "999", "0", "0", "99.9", "0"))});
  const DietReport report = ReportOfDiet("LUNCH", diet, DailyValueGoals(), &table);
  const auto at = [](std::string_view key) {
    for (size_t k = 0; k < kGoalNutrients.size(); ++k)
      if (kGoalNutrients[k].key == key) return k;
    return size_t{0};
  };
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[1].nutrients[at("sodium_mg") - kFoodValueCount], 216'000);
  EXPECT_EQ(report.lines[2].nutrients[at("sodium_mg") - kFoodValueCount], std::nullopt);
  struct Expected {
    std::string_view key;
    int64_t total;
    int unknown;
    Standing standing;
    Tenths percentOfDailyValue;
  };
  const Expected expected[] = {
      // 2 + 216 mg, the lard not known: under the 2,300 mg ceiling so far, but not surely.
      {"sodium_mg", 218'000, 1, Standing::Unsure, 95},
      // 0.3 + 1.2 mg of an 18 mg floor, partial.
      {"iron_mg", 1'500, 1, Standing::Unsure, 83},
      {"calcium_mg", 15'000, 2, Standing::Unsure, 12},
      // 0.07 + 0.75 g of saturated fat: within 20 g so far.
      {"saturated_fat_g", 820, 1, Standing::Unsure, 41},
      // No line knows it: no percentage either.
      {"vitamin_c_mg", 0, 3, Standing::Unsure, std::nullopt},
      {"kcal", 1'224'500, 0, Standing::Under, 612},
  };
  for (const Expected& e : expected) {
    const NutrientStanding& n = report.analysis.nutrients[at(e.key)];
    EXPECT_EQ(n.amount.total, e.total) << e.key;
    EXPECT_EQ(n.amount.unknownLines, e.unknown) << e.key;
    EXPECT_EQ(n.standing, e.standing) << e.key;
    EXPECT_EQ(n.percentOfDailyValue, e.percentOfDailyValue) << e.key;
  }
  // A partial total already past its ceiling is surely over: 20 breads of sodium.
  const DietState salty =
      DietOf({DietLineOf("  20", Record("BREAD, WHITE", "81", "1.92", "13.7", "1.12", "3.98")),
              DietLineOf("   1", Record("LARD", "999", "0", "0", "99.9", "0"))});
  EXPECT_EQ(ReportOfDiet("SALTY", salty, DailyValueGoals(), &table)
                .analysis.nutrients[at("sodium_mg")]
                .standing,
            Standing::Over);
  // The week: sums and unknown lines add up; the mean stands where the sum does.
  const Report week = BuildReport({report, report}, DailyValueGoals());
  EXPECT_EQ(week.sum.nutrients[at("sodium_mg")].amount.total, 436'000);
  EXPECT_EQ(week.sum.nutrients[at("sodium_mg")].amount.unknownLines, 2);
  EXPECT_EQ(week.sum.nutrients[at("sodium_mg")].goal.ceiling, 4'600'000);
  EXPECT_EQ(week.mean.nutrients[at("sodium_mg")].amount.total, 218'000);
  EXPECT_EQ(week.mean.nutrients[at("iron_mg")].percentOfDailyValue, Tenths{83});
}

TEST(DietReport, TenthsAreWrittenWithTheirOneDecimal) {
  struct Case {
    int64_t tenths;
    const char* text;
  };
  const Case cases[] = {{0, "0.0"}, {5, "0.5"}, {1000, "100.0"}, {1225, "122.5"}, {-35, "-3.5"}};
  for (const Case& c : cases) EXPECT_EQ(TenthsText(c.tenths), c.text) << c.tenths;
}

}  // namespace
}  // namespace nutrimap
