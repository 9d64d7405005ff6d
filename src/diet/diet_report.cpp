#include "diet/diet_report.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "diet/diet_list.h"
#include "food/food_record.h"

namespace nutrimap {
namespace {

constexpr size_t kQuantityWidth = 4;

// Wide enough that no product of two totals can overflow on the way to a ratio.
__extension__ typedef __int128 Wide;

// numerator / denominator, rounded half up (away from zero on a negative numerator); the
// denominator is above 0.
int64_t RoundedRatio(Wide numerator, Wide denominator) {
  const Wide half = denominator / 2;
  const Wide quotient =
      numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
  return static_cast<int64_t>(quotient);
}

std::string DescriptionText(std::string_view line) {
  std::string_view description = DescriptionOf(line.substr(kQuantityWidth));
  while (!description.empty() && description.back() == ' ') description.remove_suffix(1);
  return Cp437ToUtf8(description);
}

}  // namespace

TotalsAnalysis AnalyseTotals(const NutrientTotals& totals, const Goals& goals, int64_t days) {
  TotalsAnalysis analysis;
  analysis.totals = totals;
  const std::array<Wide, 3> energy = {Wide{totals[2]} * 4, Wide{totals[3]} * 9,
                                      Wide{totals[4]} * 4};
  const Wide energySum = energy[0] + energy[1] + energy[2];
  if (energySum > 0)
    for (size_t k = 0; k < energy.size(); ++k)
      analysis.energyShare[k] = RoundedRatio(energy[k] * 1000, energySum);
  if (totals[0] > 0) analysis.fibrePer1000Kcal = RoundedRatio(Wide{totals[1]} * 10'000, totals[0]);
  for (size_t k = 0; k < totals.size(); ++k) {
    const int64_t target = analysis.targets[k] = goals.of[k].Times(days).Reference();
    if (target > 0) analysis.percentOfTarget[k] = RoundedRatio(Wide{totals[k]} * 1000, target);
    analysis.remains[k] = target - totals[k];
  }
  return analysis;
}

std::vector<ReportLine> ShownReportLines(const DietState& diet) {
  std::vector<ReportLine> lines;
  for (int slot = 0; slot < ShownLineCount(diet); ++slot) {
    const std::string& line = diet.DietList[slot];
    if (line == BlankDietLine()) continue;
    ReportLine shown;
    shown.quantity = ReadThousandths(std::string_view(line).substr(0, kQuantityWidth));
    shown.description = DescriptionText(line);
    const std::string_view record = std::string_view(line).substr(kQuantityWidth);
    for (size_t k = 0; k < kFoodColumns.size(); ++k)
      shown.perPortion[k] = ReadThousandths(FieldOf(record, kFoodColumns[k]));
    shown.products = ProductsOfLine(line);
    lines.push_back(std::move(shown));
  }
  return lines;
}

DietReport ReportOfDiet(std::string name, const DietState& diet, const Goals& goals) {
  DietReport report{std::move(name), ShownReportLines(diet), {}};
  NutrientTotals totals{};
  for (const ReportLine& line : report.lines)
    for (size_t k = 0; k < totals.size(); ++k) totals[k] += line.products[k];
  report.analysis = AnalyseTotals(totals, goals);
  return report;
}

Report BuildReport(std::vector<DietReport> diets, const Goals& goals) {
  Report report{goals, std::move(diets), {}, {}};
  NutrientTotals sum{};
  for (const DietReport& diet : report.diets)
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += diet.analysis.totals[k];
  NutrientTotals mean{};
  const auto count = static_cast<int64_t>(std::max<size_t>(report.diets.size(), 1));
  for (size_t k = 0; k < sum.size(); ++k) mean[k] = RoundedRatio(sum[k], count);
  report.sum = AnalyseTotals(sum, goals, count);
  report.mean = AnalyseTotals(mean, goals);
  return report;
}

std::string TenthsText(int64_t tenths) {
  const int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

}  // namespace nutrimap
