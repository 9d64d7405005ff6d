// What the three layouts of a report share: its rows of numbers and its sentences.
#include "kit/report_layout.h"

#include "base/thousandths.h"

namespace nutrimap::kit {
namespace {

// What remains of a target goes below 0; the diet's own numbers never do.
std::string SignedThousandthsText(int64_t thousandths) {
  return thousandths < 0 ? "-" + ThousandthsText(-thousandths) : ThousandthsText(thousandths);
}

std::string TenthsOrNothing(const Tenths& value) {
  return value ? TenthsText(*value) : std::string();
}

}  // namespace

std::vector<ValueRow> AnalysisRows(const TotalsAnalysis& analysis, const NutrientGoals& goals) {
  std::vector<ValueRow> rows = {
      {"total", {}},    {"energy %", {}},    {"fibre g per 1000 kcal", {}},
      {kTargetRow, {}}, {"% of target", {}}, {"remains", {}}};
  for (size_t k = 0; k < 5; ++k) {
    rows[0].cells[k] = ThousandthsText(analysis.totals[k]);
    rows[3].cells[k] = ThousandthsText(goals[k]);
    rows[4].cells[k] = TenthsOrNothing(analysis.percentOfTarget[k]);
    rows[5].cells[k] = SignedThousandthsText(analysis.remains[k]);
  }
  for (size_t k = 0; k < 3; ++k) rows[1].cells[k + 2] = TenthsOrNothing(analysis.energyShare[k]);
  rows[2].cells[1] = TenthsOrNothing(analysis.fibrePer1000Kcal);
  return rows;
}

std::string QuantityText(const ReportLine& line) {
  return ThousandthsText(line.quantity);
}

std::array<std::string, 5> ProductTexts(const ReportLine& line) {
  std::array<std::string, 5> texts;
  for (size_t k = 0; k < texts.size(); ++k) texts[k] = ThousandthsText(line.products[k]);
  return texts;
}

std::string SplitSentence(const TotalsAnalysis& analysis) {
  if (!analysis.energyShare[0]) return "Energy split: " + std::string(kNoSplit) + ".";
  std::string text = "Energy split:";
  for (size_t k = 0; k < 3; ++k)
    text += std::string(k == 0 ? " " : ", ") + std::string(kShareLabels[k]) + " " +
            TenthsText(*analysis.energyShare[k]) + "%";
  return text + " (" + std::string(kSplitNote) + ").";
}

std::string FibreSentence(const TotalsAnalysis& analysis) {
  if (!analysis.fibrePer1000Kcal)
    return "Fibre per 1,000 kcal: " + std::string(kNoFibreRatio) + ".";
  return "Fibre: " + TenthsText(*analysis.fibrePer1000Kcal) + " g per 1,000 kcal.";
}

std::string ReportTitle(const Report& report) {
  if (report.diets.size() == 1) return "Diet report: " + report.diets.front().name;
  return "Diet report: " + std::to_string(report.diets.size()) + " diets, " +
         report.diets.front().name + " to " + report.diets.back().name;
}

}  // namespace nutrimap::kit
