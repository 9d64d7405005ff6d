// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_report.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "diet/diet_list.h"
#include "food/food_record.h"

namespace nutrimap {
namespace {

// Wide enough that no product of two totals can overflow on the way to a ratio.
__extension__ typedef __int128 Wide;

// numerator / denominator, rounded half up (away from zero on a negative numerator); the
// denominator is above 0.
int64_t RoundedRatio(Wide numerator, Wide denominator) {
  // Half the denominator is added before the division cuts off: 5 / 10 becomes 10 / 10 = 1. A
  // negative numerator is rounded as its magnitude, so -5 / 10 gives -1. An odd denominator has no
  // exact half, so cutting its half down does no harm.
  const Wide half = denominator / 2;
  const Wide quotient =
      numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
  return static_cast<int64_t>(quotient);
}

// The trimming is done on the record's own single-byte text, before the conversion to UTF-8.
std::string DescriptionText(const DietLine& line) {
  return Cp437ToUtf8(TrimmedRight(DescriptionOf(line.Record())));
}

}  // namespace

namespace {

// The factor 1000 gives tenths of a percent: 1500 of 2000 is 750, written 75.0. Without a target
// above 0 there is no percentage, which also keeps RoundedRatio's denominator above 0.
Tenths PercentOf(int64_t amount, int64_t of) {
  if (of <= 0) return std::nullopt;
  return RoundedRatio(Wide{amount} * 1000, of);
}

// The decimals a count of thousandths is written with: 1.25 has 2.
int DecimalsOf(int64_t thousandths) {
  if (thousandths % 1000 == 0) return 0;
  if (thousandths % 100 == 0) return 1;
  return thousandths % 10 == 0 ? 2 : 3;
}

// amount / count, half up to `decimals` decimals.
int64_t MeanOf(int64_t amount, int64_t count, int decimals) {
  // step is the worth in thousandths of the last decimal kept: 1000 for none, 1 for three. A total
  // of 10.000 over 3 diets at one decimal has step 100: 10000 / 300 rounds to 33, times 100 is
  // 3300, or 3.3.
  int64_t step = 1;
  for (int d = decimals; d < 3; ++d) step *= 10;
  return RoundedRatio(amount, count * step) * step;
}

}  // namespace

TotalsAnalysis AnalyseTotals(const NutrientAmounts& amounts, int lines, const Goals& goals,
                             int64_t days) {
  TotalsAnalysis analysis;
  analysis.lines = lines;
  // The first five amounts are the food record's own values, in the order of NutrientTotals; the
  // nutrients of the table follow them.
  for (size_t k = 0; k < analysis.totals.size(); ++k) analysis.totals[k] = amounts[k].total;
  const NutrientTotals& totals = analysis.totals;
  analysis.energyOf = {totals[2] * 4, totals[3] * 9, totals[4] * 4};
  const Wide energySum = Wide{analysis.energyOf[0]} + analysis.energyOf[1] + analysis.energyOf[2];
  // Each share is rounded by itself, so three equal ones come to 33.3 each and add up to 99.9.
  // With no energy from the three, the shares stay empty.
  if (energySum > 0)
    for (size_t k = 0; k < 3; ++k)
      analysis.energyShare[k] = RoundedRatio(Wide{analysis.energyOf[k]} * 1000, energySum);
  // The kcal column can hold less than the three give by their factors; the difference is then 0,
  // not negative.
  analysis.otherEnergy = static_cast<int64_t>(std::max<Wide>(0, Wide{totals[0]} - energySum));
  // 1000 for the kcal and 10 for the tenths: 30 g of fibre in 2000 kcal is 30000 x 10000 / 2000000
  // = 150, or 15.0 g.
  if (totals[0] > 0) analysis.fibrePer1000Kcal = RoundedRatio(Wide{totals[1]} * 10'000, totals[0]);
  for (size_t k = 0; k < totals.size(); ++k) {
    const int64_t target = analysis.targets[k] = goals.of[k].Times(days).Reference();
    analysis.percentOfTarget[k] = PercentOf(totals[k], target);
    analysis.remains[k] = target - totals[k];
  }
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    NutrientStanding& standing = analysis.nutrients[k];
    standing.amount = amounts[k];
    standing.goal = goals.of[k].Times(days);
    standing.dailyValue = DailyValueOf(k, goals.energy) * days;
    // A total no line knows is no number to take a percentage of.
    if (lines == 0 || amounts[k].unknownLines < lines) {
      standing.percentOfDailyValue = PercentOf(amounts[k].total, standing.dailyValue);
      standing.percentOfTarget = PercentOf(amounts[k].total, standing.goal.Reference());
    }
    // The standing is told when lines are unknown, because the total is then only a lower bound.
    standing.standing = StandingOf(standing.goal, amounts[k].total, amounts[k].unknownLines > 0);
  }
  return analysis;
}

// Passes 0 for the lines, which AnalyseTotals takes as nothing unknown, so percentages are still
// worked out. The nutrients after the first five stay at 0.
TotalsAnalysis AnalyseTotals(const NutrientTotals& totals, const Goals& goals, int64_t days) {
  NutrientAmounts amounts{};
  for (size_t k = 0; k < totals.size(); ++k) amounts[k].total = totals[k];
  return AnalyseTotals(amounts, 0, goals, days);
}

std::vector<ReportLine> ShownReportLines(const DietState& diet, const NutrientTable* table) {
  std::vector<ReportLine> lines;
  for (const DietLine& line : ShownDietLines(diet)) {
    ReportLine shown;
    shown.quantity = ReadThousandths(line.Quantity());
    shown.description = DescriptionText(line);
    const std::string_view record = line.Record();
    for (size_t k = 0; k < kFoodColumns.size(); ++k)
      shown.perPortion[k] = ReadThousandths(FieldOf(record, kFoodColumns[k]));
    shown.products = ProductsOfLine(line.Text());
    // Without a table, or without a row for this food, every nutrient stays empty unless the
    // quantity is 0.
    const NutrientRow* row = table ? table->Find(record) : nullptr;
    for (size_t n = 0; n < kNutrientCount; ++n) {
      // No portions of a food: none of anything, known or not.
      if (shown.quantity == 0) {
        shown.nutrients[n] = 0;
      } else if (row && row->values[n]) {
        // The table's value is in whole units and the quantity in thousandths, so the product is
        // already in thousandths: 0.5 at quantity 1.5 is 0.5 x 1500 = 750.
        shown.nutrients[n] = std::llround(*row->values[n] * static_cast<double>(shown.quantity));
      }
    }
    lines.push_back(std::move(shown));
  }
  return lines;
}

DietReport ReportOfDiet(std::string name, const DietState& diet, const Goals& goals,
                        const NutrientTable* table) {
  DietReport report{std::move(name), ShownReportLines(diet, table), {}};
  NutrientAmounts amounts{};
  for (const ReportLine& line : report.lines) {
    // The five food values come from the record itself, so they never count a line as unknown.
    for (size_t k = 0; k < kFoodValueCount; ++k) amounts[k].total += line.products[k];
    for (size_t n = 0; n < kNutrientCount; ++n) {
      NutrientAmount& amount = amounts[kFoodValueCount + n];
      if (line.nutrients[n])
        amount.total += *line.nutrients[n];
      else
        ++amount.unknownLines;
    }
  }
  report.analysis = AnalyseTotals(amounts, static_cast<int>(report.lines.size()), goals);
  return report;
}

void ReportTotals::Add(const DietReport& diet) {
  ++count_;
  lines_ += diet.analysis.lines;
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    const NutrientAmount& amount = diet.analysis.nutrients[k].amount;
    sum_[k].total += amount.total;
    sum_[k].unknownLines += amount.unknownLines;
    // Keeps the finest precision met so far: totals of 12 and 1.25 give two decimals for the mean.
    decimals_[k] = std::max(decimals_[k], DecimalsOf(amount.total));
  }
}

TotalsAnalysis ReportTotals::Sum(const Goals& goals) const {
  // With no diets added the goals are still taken for one day, not for none.
  return AnalyseTotals(sum_, lines_, goals, static_cast<int64_t>(std::max<size_t>(count_, 1)));
}

TotalsAnalysis ReportTotals::Mean(const Goals& goals) const {
  // At least 1, so the mean of no diets divides by 1 and not by 0.
  const auto count = static_cast<int64_t>(std::max<size_t>(count_, 1));
  NutrientAmounts mean = sum_;
  for (size_t k = 0; k < kGoalNutrientCount; ++k)
    mean[k].total = MeanOf(sum_[k].total, count, decimals_[k]);
  // Totals, energies, targets and remains are those of the rounded mean against one day's goals;
  // the ratios are replaced below.
  TotalsAnalysis analysis = AnalyseTotals(mean, lines_, goals);
  // A mean stands where the sum stands against the goals of all the days: the same ratio,
  // without the rounding of the mean in it.
  const TotalsAnalysis sum = Sum(goals);
  analysis.energyShare = sum.energyShare;
  analysis.percentOfTarget = sum.percentOfTarget;
  analysis.fibrePer1000Kcal = sum.fibrePer1000Kcal;
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    analysis.nutrients[k].percentOfDailyValue = sum.nutrients[k].percentOfDailyValue;
    analysis.nutrients[k].percentOfTarget = sum.nutrients[k].percentOfTarget;
    analysis.nutrients[k].standing = sum.nutrients[k].standing;
  }
  return analysis;
}

Report BuildReport(std::vector<DietReport> diets, const Goals& goals) {
  Report report{goals, std::move(diets), {}, {}};
  ReportTotals totals;
  // The diets were moved into the report above, so they are read from there; the parameter is
  // empty by now.
  for (const DietReport& diet : report.diets) totals.Add(diet);
  report.sum = totals.Sum(goals);
  report.mean = totals.Mean(goals);
  return report;
}

std::string TenthsText(int64_t tenths) {
  // The sign is written apart because -5 / 10 is 0 in integers and would lose it: -5 must give
  // -0.5.
  const int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

}  // namespace nutrimap
