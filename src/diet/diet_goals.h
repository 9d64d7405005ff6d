// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Daily goals for a diet, and the nutrients a goal can be set on. A goal on one nutrient is a
// floor (at least so much a day), a ceiling (at most so much a day), or both; a goals file's
// one-number line `nutrient,target` also keeps its number as the target to aim at, which is
// then the floor, or the ceiling for the nutrients one limits (sodium, saturated fat,
// cholesterol, sugars). Every amount is a count of thousandths of the nutrient's unit, as
// the totals are. Where a file is silent a nutrient takes its Daily Value of US food labels
// (21 CFR 101.9, adults and children of 4 years and over) as its floor or its ceiling, the
// Daily Values that rest on a 2,000 kcal diet scaled to the file's energy goal. This module
// owns the list of those nutrients, their names, units and Daily Values, and the reading of
// a goals file; the report and the fitting of quantities to goals both take a Goals from
// here. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "food/food_import.h"
#include "food/nutrients.h"

namespace nutrimap {

// One nutrient a goal can be set on.
struct GoalNutrient {
  std::string_view key;   // the csv's column name: kcal, fibre, ..., sodium_mg, vitamin_d_mcg
  std::string_view name;  // the nutrient alone: energy, fibre, ..., sodium, vitamin_d
  std::string_view unit;  // kcal, g, mg or mcg
  int64_t dailyValue;     // thousandths of the unit; 0 where there is none
  bool scalesWithEnergy;  // a Daily Value that rests on 2,000 kcal
  bool ceilingByDefault;  // a nutrient one limits: a one-number goal is its most
  int64_t most;           // the largest amount a goals file may give, thousandths
  // Other names a goals file may use, lower case, separated by '|'.
  std::string_view names;
};

// The energy and the four values of a food record first, in the order of NutrientTotals
// (so index k < 5 is the food file's k-th value); then the nutrients of the nutrient table
// in the order of kNutrients (food/nutrients.h): index 5 + n is kNutrients[n].
inline constexpr size_t kFoodValueCount = 5;
inline constexpr size_t kGoalNutrientCount = kFoodValueCount + kNutrientCount;
extern const std::array<GoalNutrient, kGoalNutrientCount> kGoalNutrients;

// The nutrient a name means: its key, its name or any of its other names, in any case, with
// spaces, underscores and hyphens alike.
std::optional<size_t> GoalNutrientNamed(std::string_view name);

// The goal on one nutrient. Nothing in both floor and ceiling: no goal.
struct Goal {
  std::optional<int64_t> floor;
  std::optional<int64_t> ceiling;
  // The number of a one-number line (equal to floor or ceiling), or the Daily Value a
  // silent file takes; nothing for a `nutrient,min,max` line.
  std::optional<int64_t> target;
  bool fromFile = false;  // given by the goals file, not a Daily Value

  bool Set() const { return floor || ceiling; }
  // The one amount a percentage is taken of: the target; for a floor and ceiling without
  // one, their middle; else whichever is given; 0 without a goal.
  int64_t Reference() const;
  // The goal for `days` days: every amount times days.
  Goal Times(int64_t days) const;
};

struct Goals {
  std::array<Goal, kGoalNutrientCount> of{};
  // The energy the Daily Values that rest on 2,000 kcal were scaled to, thousandths of a kcal.
  int64_t energy = 0;
};

// The Daily Value of kGoalNutrients[k] for a diet of `energy` thousandths of a kcal: scaled
// from 2,000 kcal where it rests on energy (never below one thousandth); 0 where it has none.
int64_t DailyValueOf(size_t k, int64_t energy);

// The Daily Values alone, for 2,000 kcal.
Goals DailyValueGoals();

// A goals file: `nutrient,target` or `nutrient,min,max` lines (min or max may be empty, not
// both), an optional header line naming the columns first (`nutrient,target` or
// `nutrient,min,max`), any nutrient left out. A number is a decimal above 0 and at most the
// nutrient's `most`; a floor is no higher than its ceiling. The first line that cannot be
// taken is named with its reason.
struct GoalsRead {
  Goals goals;
  std::optional<ImportProblem> problem;
};
GoalsRead ReadGoals(std::string_view csv);

// Where a total stands against its goal. A total some lines do not know (a partial total,
// counted from the lines that do) stands where it surely does, else Unsure.
enum class Standing {
  NoGoal,
  Under,   // below the floor
  Met,     // at or above the floor (and no ceiling over it)
  Within,  // at or below the ceiling (and no floor under it)
  Over,    // above the ceiling
  Unsure,  // partial, and the lines not known could change the answer
};
Standing StandingOf(const Goal& goal, int64_t total, bool partial);

// The word a report shows for it: "under", "met", "within", "over", "unsure", "".
std::string_view StandingWord(Standing standing);
// True for the news a client wants: a floor met, a ceiling kept.
bool IsGoodStanding(Standing standing);

}  // namespace nutrimap
