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

namespace nutrimap {

struct DietState;

// The five values in the order of NutrientTotals, as the csv names them.
inline constexpr std::array<std::string_view, 5> kNutrientNames = {"kcal", "fibre", "carbohydrate",
                                                                   "fat", "protein"};

// A value in tenths (a percentage, grams per 1,000 kcal); nothing where it cannot be
// worked out (no energy to share, no target to divide by).
using Tenths = std::optional<int64_t>;

// What a set of totals comes to: the shares of the energy that carbohydrate, fat and
// protein give at 4, 9 and 4 kcal a gram (of their own sum, not of the kcal column, so the
// three make 100), fibre per 1,000 kcal, and each total against its target.
struct TotalsAnalysis {
  NutrientTotals totals{};
  std::array<Tenths, 3> energyShare;  // carbohydrate, fat, protein, in tenths of a percent
  Tenths fibrePer1000Kcal;            // tenths of a gram
  NutrientTotals targets{};           // each goal's Reference() times the days
  std::array<Tenths, 5> percentOfTarget;
  NutrientTotals remains{};  // target - total in thousandths, negative when over
};
// Set against the goals of `days` days (a week's sum against seven days' goals).
TotalsAnalysis AnalyseTotals(const NutrientTotals& totals, const Goals& goals, int64_t days = 1);

// One line as the screen shows it: the quantity, the description (UTF-8, without its
// trailing spaces), the five values of one portion and the five times the quantity.
struct ReportLine {
  int64_t quantity = 0;
  std::string description;
  NutrientTotals perPortion{};
  NutrientTotals products{};
};

// The lines the DIETFILE screen shows and totals for the diet, in order: slots 0 up to the
// first whose quantity is blank, never past slot 19; a wholly blank line is none.
std::vector<ReportLine> ShownReportLines(const DietState& diet);

struct DietReport {
  std::string name;
  std::vector<ReportLine> lines;
  TotalsAnalysis analysis;
};
DietReport ReportOfDiet(std::string name, const DietState& diet, const Goals& goals);

struct Report {
  Goals goals{};
  std::vector<DietReport> diets;
  // Over all the diets: the totals summed, against the goals times their number, and that
  // sum divided by their number (each a thousandth, half up). With one diet both equal its own.
  TotalsAnalysis sum;
  TotalsAnalysis mean;
};
Report BuildReport(std::vector<DietReport> diets, const Goals& goals);

// A value in tenths with its one decimal always written: 61.7, 100.0, -3.5.
std::string TenthsText(int64_t tenths);

}  // namespace nutrimap
