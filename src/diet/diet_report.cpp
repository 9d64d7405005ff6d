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
constexpr int64_t kDailyValueKcal = 2'000'000;
// Around a goals file's fields, as a spreadsheet may leave them.
constexpr std::string_view kBlanks = " \t";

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

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<size_t> NutrientIndex(std::string_view name) {
  const auto found = std::find(kNutrientNames.begin(), kNutrientNames.end(), name);
  if (found == kNutrientNames.end()) return std::nullopt;
  return static_cast<size_t>(found - kNutrientNames.begin());
}

std::string DescriptionText(std::string_view line) {
  std::string_view description = DescriptionOf(line.substr(kQuantityWidth));
  while (!description.empty() && description.back() == ' ') description.remove_suffix(1);
  return Cp437ToUtf8(description);
}

}  // namespace

NutrientGoals DailyValueGoals() {
  return {kDailyValueKcal, 28'000, 275'000, 78'000, 50'000};
}

GoalsRead ReadGoals(std::string_view csv) {
  GoalsRead read;
  const CsvParse parsed = ParseCsv(csv);
  if (parsed.problem) {
    read.problem = parsed.problem;
    return read;
  }
  std::array<std::optional<int64_t>, 5> given;
  for (size_t r = 0; r < parsed.rows.size(); ++r) {
    const CsvRow& row = parsed.rows[r];
    const auto fail = [&](std::string reason) {
      read.problem = ImportProblem{row.line, std::move(reason)};
      return read;
    };
    if (row.fields.size() != 2) return fail("a line is nutrient,target (two fields)");
    const std::string name = LowerCase(std::string(Trimmed(row.fields[0], kBlanks)));
    if (r == 0 && name == "nutrient") continue;
    const std::optional<size_t> k = NutrientIndex(name);
    if (!k)
      return fail("unknown nutrient \"" + std::string(Trimmed(row.fields[0], kBlanks)) +
                  "\" (kcal, fibre, carbohydrate, fat or protein)");
    if (given[*k]) return fail(name + " is given twice");
    const std::string target(Trimmed(row.fields[1], kBlanks));
    const std::optional<int64_t> thousandths = ReadWholeTextThousandths(target);
    if (!thousandths) return fail(name + " target \"" + target + "\" is not a number");
    if (*thousandths <= 0) return fail(name + " target must be more than 0");
    given[*k] = *thousandths;
  }
  const NutrientGoals daily = DailyValueGoals();
  const int64_t kcal = given[0].value_or(daily[0]);
  // A scaled target never rounds down to nothing, whatever tiny kcal target a file gives.
  for (size_t k = 0; k < read.goals.size(); ++k)
    read.goals[k] = given[k].value_or(
        k == 0 ? kcal : std::max<int64_t>(1, RoundedRatio(Wide{daily[k]} * kcal, daily[0])));
  return read;
}

TotalsAnalysis AnalyseTotals(const NutrientTotals& totals, const NutrientGoals& goals) {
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
    if (goals[k] > 0) analysis.percentOfTarget[k] = RoundedRatio(Wide{totals[k]} * 1000, goals[k]);
    analysis.remains[k] = goals[k] - totals[k];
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

DietReport ReportOfDiet(std::string name, const DietState& diet, const NutrientGoals& goals) {
  DietReport report{std::move(name), ShownReportLines(diet), {}};
  NutrientTotals totals{};
  for (const ReportLine& line : report.lines)
    for (size_t k = 0; k < totals.size(); ++k) totals[k] += line.products[k];
  report.analysis = AnalyseTotals(totals, goals);
  return report;
}

Report BuildReport(std::vector<DietReport> diets, const NutrientGoals& goals) {
  Report report{goals, std::move(diets), {}, {}};
  NutrientTotals sum{};
  for (const DietReport& diet : report.diets)
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += diet.analysis.totals[k];
  NutrientTotals mean{};
  const auto count = static_cast<int64_t>(std::max<size_t>(report.diets.size(), 1));
  for (size_t k = 0; k < sum.size(); ++k) mean[k] = RoundedRatio(sum[k], count);
  report.sum = AnalyseTotals(sum, goals);
  report.mean = AnalyseTotals(mean, goals);
  return report;
}

std::string TenthsText(int64_t tenths) {
  const int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

}  // namespace nutrimap
