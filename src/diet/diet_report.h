// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The numbers of a diet report, worked out here once for every layout of it (text, csv,
// html): for each diet the lines the DIETFILE screen shows, each with its quantity times the
// food's five values, and the totals behind the screen's totals line, whole; the share of
// energy from carbohydrate, fat and protein; fibre per 1,000 kcal; against daily goals
// (diet/diet_goals.h) the percentage of each target and what remains. For several diets (a week,
// the meals of a day) also their sum and their mean a diet. Integer arithmetic throughout: totals
// in thousandths as the totals line holds them, shares and percentages in tenths, rounded half up.
// Pure: diets and goals in, numbers out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diet/diet_goals.h"
#include "diet/diet_totals.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"

namespace nutrimap {

struct DietState;

// The five values in the order of NutrientTotals, as the csv names them: the food record's
// names of its columns.
inline constexpr const std::array<std::string_view, 5>& kNutrientNames = kFoodColumnNames;

// A value in tenths (a percentage, grams per 1,000 kcal); nothing where it cannot be
// worked out (no energy to share, no target to divide by).
using Tenths = std::optional<int64_t>;

// What the lines give of one nutrient: the sum of the lines that know it, and how many do
// not (their foods have no value in the nutrient table). With unknown lines the total is
// partial: the whole is at least as much.
struct NutrientAmount {
  int64_t total = 0;  // thousandths of the nutrient's unit
  int unknownLines = 0;
};
using NutrientAmounts = std::array<NutrientAmount, kGoalNutrientCount>;

// One nutrient of a set of totals against its goal and its Daily Value, for the days the
// totals are of.
struct NutrientStanding {
  NutrientAmount amount;
  Goal goal;                   // the day's goal times the days
  int64_t dailyValue = 0;      // scaled to the goals' energy where it rests on it; 0: none
  Tenths percentOfDailyValue;  // nothing where no line knows the nutrient
  Tenths percentOfTarget;      // of goal.Reference(); likewise
  Standing standing = Standing::NoGoal;
};

// What a set of totals comes to: the shares of the energy that carbohydrate, fat and
// protein give at 4, 9 and 4 kcal a gram (of their own sum, not of the kcal column, so the
// three make 100), the kcal of each and what the kcal column holds beyond them (alcohol,
// and the rounding of the tables' own factors), fibre per 1,000 kcal, and each total
// against its target; every nutrient against its goal and Daily Value.
struct TotalsAnalysis {
  NutrientTotals totals{};
  std::array<Tenths, 3> energyShare;  // carbohydrate, fat, protein, in tenths of a percent
  std::array<int64_t, 3> energyOf{};  // their kcal in thousandths: grams times 4, 9 and 4
  int64_t otherEnergy = 0;            // kcal beyond the three, thousandths; never below 0
  Tenths fibrePer1000Kcal;            // tenths of a gram
  NutrientTotals targets{};           // each goal's Reference() times the days
  std::array<Tenths, 5> percentOfTarget;
  NutrientTotals remains{};  // target - total in thousandths, negative when over
  std::array<NutrientStanding, kGoalNutrientCount> nutrients{};
  int lines = 0;  // how many lines the totals are of
};
// Set against the goals of `days` days (a week's sum against seven days' goals).
TotalsAnalysis AnalyseTotals(const NutrientAmounts& amounts, int lines, const Goals& goals,
                             int64_t days = 1);
// The same for totals every line knows.
TotalsAnalysis AnalyseTotals(const NutrientTotals& totals, const Goals& goals, int64_t days = 1);

// One line as the screen shows it: the quantity, the description (UTF-8, without its
// trailing spaces), the five values of one portion and the five times the quantity; and
// every nutrient of the nutrient table times the quantity, nothing where it is unknown.
struct ReportLine {
  int64_t quantity = 0;
  std::string description;
  NutrientTotals perPortion{};
  NutrientTotals products{};
  std::array<std::optional<int64_t>, kNutrientCount> nutrients{};
};

// The lines the DIETFILE screen shows and totals for the diet, in order: slots 0 up to the
// first whose quantity is blank, never past slot 19; a wholly blank line is none. Their
// nutrients from the table where it is given (its values per portion).
std::vector<ReportLine> ShownReportLines(const DietState& diet,
                                         const NutrientTable* table = nullptr);

struct DietReport {
  std::string name;
  std::vector<ReportLine> lines;
  TotalsAnalysis analysis;
};
DietReport ReportOfDiet(std::string name, const DietState& diet, const Goals& goals,
                        const NutrientTable* table = nullptr);

// Diets taken one at a time, for their sum and mean without keeping them: the amounts
// summed, and for each nutrient the most decimals a diet's total of it has, so the mean is
// shown as the diets' totals are.
class ReportTotals {
 public:
  void Add(const DietReport& diet);
  size_t Count() const { return count_; }
  // The amounts summed, against the goals times the number of diets.
  TotalsAnalysis Sum(const Goals& goals) const;
  // The sum divided by the number of diets, half up to the decimals the diets' totals have
  // (at most three); its percentages and standings are the sum's, which are the same.
  TotalsAnalysis Mean(const Goals& goals) const;

 private:
  size_t count_ = 0;
  int lines_ = 0;
  NutrientAmounts sum_{};
  std::array<int, kGoalNutrientCount> decimals_{};
};

struct Report {
  Goals goals{};
  std::vector<DietReport> diets;
  // Over all the diets: the totals summed, against the goals times their number, and the
  // mean a diet (ReportTotals). With one diet both equal its own.
  TotalsAnalysis sum;
  TotalsAnalysis mean;
};
Report BuildReport(std::vector<DietReport> diets, const Goals& goals);

// A value in tenths with its one decimal always written: 61.7, 100.0, -3.5.
std::string TenthsText(int64_t tenths);

}  // namespace nutrimap
