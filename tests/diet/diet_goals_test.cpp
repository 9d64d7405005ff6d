// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Goals files read into floors, ceilings and targets: the one-number line as a floor or, for
// the nutrients one limits, a ceiling; the min,max line; the Daily Values where a file is
// silent, scaled to its energy only where they rest on 2,000 kcal; the common names of the
// nutrients in any case; the lines refused, each with its reason; where a total stands.
#include "diet/diet_goals.h"

#include <gtest/gtest.h>

#include <string>

namespace nutrimap {
namespace {

using Amount = std::optional<int64_t>;

// Looks a nutrient up by its exact key, apart from the name matching under test. A mistyped key
// fails the test but still returns 0, a valid index, so the caller does not read outside the
// array.
size_t Index(std::string_view key) {
  for (size_t k = 0; k < kGoalNutrients.size(); ++k)
    if (kGoalNutrients[k].key == key) return k;
  ADD_FAILURE() << "no nutrient " << key;
  return 0;
}

// What one nutrient's goal should be, in thousandths of its unit: 28'000 is 28 g of fibre. An
// empty amount is itself an expectation, that the goal leaves that part unset.
struct Expected {
  std::string_view key;
  Amount floor;
  Amount ceiling;
  Amount target;
};

// A one-number line sets the target and one bound equal to it; a min,max line sets its bounds and
// no target, even when one side is empty. Nutrients without a line take their Daily Value, and
// those with none, such as water, stay without a goal.
TEST(DietGoals, GoalsFilesGiveFloorsCeilingsAndTheDailyValuesElsewhere) {
  struct Case {
    const char* csv;
    std::vector<Expected> goals;
  };
  // Scaling multiplies by kcal / 2000. At 2,500 kcal fibre goes from 28 to 35 g, and at 1000.5 to
  // 14.007 g. At 0.002 kcal the result would round to 0, but 1 thousandth is kept, so a scaled
  // goal does not vanish. For the range 1800 to 2400 the middle is 2100, so fat becomes 78 * 2100
  // / 2000 = 81.9 g.
  const Case cases[] = {
      // Nothing given: the Daily Values, sodium and saturated fat as ceilings.
      {"",
       {{"kcal", 2'000'000, {}, 2'000'000},
        {"fibre", 28'000, {}, 28'000},
        {"saturated_fat_g", {}, 20'000, 20'000},
        {"sodium_mg", {}, 2'300'000, 2'300'000},
        {"cholesterol_mg", {}, 300'000, 300'000},
        {"vitamin_b12_mcg", 2'400, {}, 2'400},
        {"sugars_g", {}, {}, {}},
        {"water_g", {}, {}, {}}}},
      // 2,500 kcal: the Daily Values resting on energy scale, sodium and iron do not.
      {"kcal,2500\n",
       {{"kcal", 2'500'000, {}, 2'500'000},
        {"fibre", 35'000, {}, 35'000},
        {"carbohydrate", 343'750, {}, 343'750},
        {"fat", 97'500, {}, 97'500},
        {"protein", 62'500, {}, 62'500},
        {"saturated_fat_g", {}, 25'000, 25'000},
        {"sodium_mg", {}, 2'300'000, 2'300'000},
        {"iron_mg", 18'000, {}, 18'000}}},
      {"KCAL , 1000.5\n", {{"kcal", 1'000'500, {}, 1'000'500}, {"fibre", 14'007, {}, 14'007}}},
      {"kcal,0.002\n", {{"fibre", 1, {}, 1}, {"protein", 1, {}, 1}}},
      // Common names in any case; a one-number line on a limited nutrient is its ceiling.
      {"Fiber,30\nCARBS,200\nCalories,1800\nProtein,60\nFAT,70\nSaturated Fat,15\n"
       "vitamin_d_mcg,15\nSODIUM,1500\nb12,3\nSugars,40\nVitamin-C,100\nthiamine,1.5\n",
       {{"fibre", 30'000, {}, 30'000},
        {"carbohydrate", 200'000, {}, 200'000},
        {"kcal", 1'800'000, {}, 1'800'000},
        {"protein", 60'000, {}, 60'000},
        {"fat", 70'000, {}, 70'000},
        {"saturated_fat_g", {}, 15'000, 15'000},
        {"vitamin_d_mcg", 15'000, {}, 15'000},
        {"sodium_mg", {}, 1'500'000, 1'500'000},
        {"vitamin_b12_mcg", 3'000, {}, 3'000},
        {"sugars_g", {}, 40'000, 40'000},
        {"vitamin_c_mg", 100'000, {}, 100'000},
        {"thiamin_mg", 1'500, {}, 1'500}}},
      {"carbohydrates,250\nenergy,2200\n",
       {{"carbohydrate", 250'000, {}, 250'000}, {"kcal", 2'200'000, {}, 2'200'000}}},
      // min,max: either may be empty; a range's middle is the energy the Daily Values scale to.
      {"nutrient,min,max\nkcal,1800,2400\nsodium,1500,2300\nfibre,30,\nprotein,,100\n",
       {{"kcal", 1'800'000, 2'400'000, {}},
        {"sodium_mg", 1'500'000, 2'300'000, {}},
        {"fibre", 30'000, {}, {}},
        {"protein", {}, 100'000, {}},
        {"fat", 81'900, {}, 81'900}}},
      {"nutrient,target\nkcal,20000\nwater,2000\n",
       {{"kcal", 20'000'000, {}, 20'000'000}, {"water_g", 2'000'000, {}, 2'000'000}}},
      {"iron,8,8\n", {{"iron_mg", 8'000, 8'000, {}}}},
  };
  for (const Case& c : cases) {
    const GoalsRead read = ReadGoals(c.csv);
    // Stops at a refused file. The message reads problem only when this check has failed, which is
    // exactly when there is one.
    ASSERT_FALSE(read.problem) << c.csv << ": " << read.problem->reason;
    for (const Expected& e : c.goals) {
      // Each row names just the nutrients that matter to it; the others in the goals are not
      // compared.
      const Goal& goal = read.goals.of[Index(e.key)];
      EXPECT_EQ(goal.floor, e.floor) << c.csv << e.key;
      EXPECT_EQ(goal.ceiling, e.ceiling) << c.csv << e.key;
      EXPECT_EQ(goal.target, e.target) << c.csv << e.key;
    }
  }
}

// One refused line refuses the file, and the problem carries its number, counted from 1 with the
// heading included. The reason repeats the nutrient as the user wrote it, in small letters: a
// second line for Fiber is reported as fiber, not under the key fibre.
TEST(DietGoals, LinesThatCannotBeTakenAreNamedWithTheirReason) {
  struct Bad {
    const char* csv;
    int line;
    const char* reason;
  };
  const Bad bad[] = {
      {"kcal,2000\ngluten,30\n", 2,
       "unknown nutrient \"gluten\" (nutrimap-kit report --help lists the names)"},
      {"salt,6\n", 1, "unknown nutrient \"salt\" (nutrimap-kit report --help lists the names)"},
      {"nutrient,target\nfat,lots\n", 2, "fat target \"lots\" is not a number"},
      {"fat,-5\n", 1, "fat target \"-5\" is not a number"},
      {"fat,1e3\n", 1, "fat target \"1e3\" is not a number"},
      {"kcal,0\n", 1, "kcal target must be more than 0"},
      {"fat,0,\n", 1, "fat floor must be more than 0; leave it empty for none"},
      {"fat,50\nkcal,1800\nfat,60\n", 3, "fat is given twice"},
      {"fibre,30\nFiber,25\n", 2, "fiber is given twice"},
      {"kcal\n", 1, "a line is nutrient,target or nutrient,min,max"},
      {"kcal,1,2,3\n", 1, "a line is nutrient,target or nutrient,min,max"},
      {"kcal,1800,extra\n", 1, "kcal ceiling \"extra\" is not a number"},
      {"sodium,,\n", 1, "sodium has neither a floor nor a ceiling"},
      {"fat,80,60\n", 1, "fat floor 80 is above its ceiling 60"},
      {"nutrient,target\nnutrient,target\n", 2,
       "unknown nutrient \"nutrient\" (nutrimap-kit report --help lists the names)"},
      // Past what any day holds: refused with the bound, never cut to what fits.
      {"kcal,100000000000000000000000000\n", 1,
       "kcal target 100000000000000000000000000 is more than 20000 kcal, the most a goals "
       "file takes"},
      {"kcal,20000.001\n", 1,
       "kcal target 20000.001 is more than 20000 kcal, the most a goals file takes"},
      {"sodium,,230001\n", 1,
       "sodium ceiling 230001 is more than 230000 mg, the most a goals file takes"},
      {"vitamin d,2001\n", 1,
       "vitamin d target 2001 is more than 2000 mcg, the most a goals file takes"},
  };
  for (const Bad& c : bad) {
    const GoalsRead read = ReadGoals(c.csv);
    ASSERT_TRUE(read.problem) << c.csv;
    EXPECT_EQ(read.problem->line, c.line) << c.csv;
    EXPECT_EQ(read.problem->reason, c.reason) << c.csv;
  }
}

// Matching ignores case and outer spaces, and treats spaces, hyphens and underscores alike,
// doubled ones too. The unit may be left off, and ug stands for mcg. A name must match as a whole:
// "vitamin" or "d" alone finds nothing rather than the first nutrient containing it.
TEST(DietGoals, EveryNameOfANutrientLeadsToItAndNoOtherToAny) {
  struct Case {
    const char* name;
    const char* key;  // nullptr: no nutrient
  };
  const Case cases[] = {
      {"kcal", "kcal"},
      {"Energy", "kcal"},
      {"CALORIES", "kcal"},
      {"fibre", "fibre"},
      {"Dietary Fiber", "fibre"},
      {"carbs", "carbohydrate"},
      {"Carbohydrates", "carbohydrate"},
      {"sodium_mg", "sodium_mg"},
      {"  sodium  ", "sodium_mg"},
      {"saturated_fat", "saturated_fat_g"},
      {"sat-fat", "saturated_fat_g"},
      {"VITAMIN_B12_UG", "vitamin_b12_mcg"},
      {"vitamin  b12", "vitamin_b12_mcg"},
      {"pantothenic acid", "pantothenic_acid_mg"},
      {"MUFA", "monounsaturated_fat_g"},
      {"polyunsaturated", "polyunsaturated_fat_g"},
      {"sugar", "sugars_g"},
      {"folate", "folate_mcg"},
      {"", nullptr},
      {"vitamin", nullptr},
      {"fat g extra", nullptr},
      {"d", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<size_t> k = GoalNutrientNamed(c.name);
    if (!c.key) {
      // The message names the nutrient wrongly found; value_or keeps the lookup valid in any case.
      EXPECT_FALSE(k) << c.name << " -> " << kGoalNutrients[k.value_or(0)].key;
    } else {
      // Has to stop here on an empty result, since the next line dereferences it.
      ASSERT_TRUE(k) << c.name;
      EXPECT_EQ(kGoalNutrients[*k].key, c.key) << c.name;
    }
  }
  // Each nutrient's own key, label and names lead back to it alone.
  for (size_t k = 0; k < kGoalNutrients.size(); ++k) {
    // An empty optional is unequal to any index, so a key that finds nothing fails here as well as
    // one that finds another nutrient. If two nutrients shared a name, the lookup could return
    // just one of them and the other would fail.
    EXPECT_EQ(GoalNutrientNamed(kGoalNutrients[k].key), k) << kGoalNutrients[k].key;
    EXPECT_EQ(GoalNutrientNamed(kGoalNutrients[k].name), k) << kGoalNutrients[k].name;
  }
}

// A partial total lacks some amounts, so the true one can only be higher. That leaves two verdicts
// certain: a floor already reached stays met, and a ceiling already passed stays passed. Otherwise
// the answer is Unsure: 99 against a floor of 100 may yet reach it, and 100 against a ceiling of
// 100 may yet exceed it.
TEST(DietGoals, WhereATotalStands) {
  Goal floor;
  floor.floor = 100;
  Goal ceiling;
  ceiling.ceiling = 100;
  Goal range;
  range.floor = 50;
  range.ceiling = 100;
  struct Case {
    const Goal* goal;
    int64_t total;
    bool partial;
    Standing standing;
  };
  const Goal none;
  // Both bounds are inclusive: exactly 100 meets the floor and is still within the ceiling. A
  // range reports Within, not Met, from its floor up to its ceiling.
  const Case cases[] = {
      {&floor, 99, false, Standing::Under},   {&floor, 100, false, Standing::Met},
      {&floor, 500, false, Standing::Met},    {&floor, 99, true, Standing::Unsure},
      {&floor, 100, true, Standing::Met},     {&ceiling, 100, false, Standing::Within},
      {&ceiling, 101, false, Standing::Over}, {&ceiling, 0, false, Standing::Within},
      {&ceiling, 101, true, Standing::Over},  {&ceiling, 100, true, Standing::Unsure},
      {&range, 49, false, Standing::Under},   {&range, 50, false, Standing::Within},
      {&range, 101, false, Standing::Over},   {&range, 75, true, Standing::Unsure},
      {&range, 101, true, Standing::Over},    {&none, 5, false, Standing::NoGoal},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StandingOf(*c.goal, c.total, c.partial), c.standing)
        << c.total << (c.partial ? " partial" : "") << " floor " << c.goal->floor.value_or(-1)
        << " ceiling " << c.goal->ceiling.value_or(-1);
  EXPECT_TRUE(IsGoodStanding(Standing::Met));
  EXPECT_TRUE(IsGoodStanding(Standing::Within));
  EXPECT_FALSE(IsGoodStanding(Standing::Under));
  EXPECT_FALSE(IsGoodStanding(Standing::Over));
  // Unsure does not count as good, so a total with gaps is not presented as a goal reached.
  EXPECT_FALSE(IsGoodStanding(Standing::Unsure));
}

// With a floor of 100, a ceiling of 300 and no target the reference is their middle, 200; a single
// bound is its own reference. A goal with nothing set gives 0, so a caller must check for that
// before dividing by it.
TEST(DietGoals, TheAmountAPercentageIsTakenOfAndAGoalForSeveralDays) {
  struct Case {
    Amount floor, ceiling, target;
    int64_t reference;
  };
  const Case cases[] = {
      {100, {}, 100, 100}, {{}, 300, 300, 300}, {100, 300, {}, 200},
      {100, {}, {}, 100},  {{}, 300, {}, 300},  {{}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    Goal goal;
    goal.floor = c.floor;
    goal.ceiling = c.ceiling;
    goal.target = c.target;
    EXPECT_EQ(goal.Reference(), c.reference);
    // Over 7 days the reference grows sevenfold, so 200 becomes 1400. A bound that was not set
    // must stay unset: turned into a ceiling of 0, it would make any amount count as over.
    const Goal week = goal.Times(7);
    EXPECT_EQ(week.Reference(), 7 * c.reference);
    EXPECT_EQ(week.floor.has_value(), c.floor.has_value());
    EXPECT_EQ(week.ceiling.has_value(), c.ceiling.has_value());
  }
}

}  // namespace
}  // namespace nutrimap
