// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The csv layout of a report: the goals, then one row a line of every diet and the rows of
// numbers about its totals; for several diets the same rows for their sum (with the goals of
// all the days) and their mean. One column a nutrient, the food file's five first; an empty
// cell is a value not known. Quoting and line ends as the kit's other csv files.
#include "food/food_export.h"
#include "kit/report_layout.h"

namespace nutrimap::kit {
namespace {

void AddRow(const Sink& out, std::string_view scope, std::string_view diet, std::string_view row,
            const std::string& quantity, const std::string& description,
            const std::array<std::string, kGoalNutrientCount>& cells) {
  std::string csv = std::string(scope) + "," + CsvField(diet) + "," + CsvField(row) + "," +
                    quantity + "," + CsvField(description);
  for (const std::string& cell : cells) csv += "," + CsvField(cell);
  out(csv + std::string(kCsvLineEnd));
}

void AddRows(const Sink& out, std::string_view scope, std::string_view diet,
             const std::vector<ValueRow>& rows) {
  for (const ValueRow& row : rows) AddRow(out, scope, diet, row.row, "", "", row.cells);
}

class CsvReport : public ReportLayout {
 public:
  int OverviewPasses() const override { return 0; }

  void Begin(const ReportSummary& summary, const Sink& out) override {
    summary_ = summary;
    std::string header = "scope,diet,row,quantity,description";
    for (const GoalNutrient& nutrient : kGoalNutrients) header += "," + std::string(nutrient.key);
    out(header + std::string(kCsvLineEnd));
    // The goals are the same for every diet: rows of their own.
    AddRows(out, "goals", "", GoalRows(summary.mean));
  }

  void Overview(int, const DietReport&, const Sink&) override {}
  void EndOverviewPass(int, const Sink&) override {}

  void Section(const DietReport& diet, const DietSource&, const Sink& out) override {
    for (const ReportLine& line : diet.lines)
      AddRow(out, "diet", diet.name, "line", QuantityText(line), line.description,
             ProductTexts(line, summary_.nutrients));
    AddRows(out, "diet", diet.name, AnalysisRows(diet.analysis, summary_.nutrients));
  }

  void End(const Sink& out) override {
    if (summary_.diets < 2) return;
    AddRows(out, "sum", "", GoalRows(summary_.sum));
    AddRows(out, "sum", "", AnalysisRows(summary_.sum, summary_.nutrients));
    AddRows(out, "mean", "", AnalysisRows(summary_.mean, summary_.nutrients));
  }

 private:
  ReportSummary summary_;
};

}  // namespace

std::unique_ptr<ReportLayout> CsvLayout() {
  return std::make_unique<CsvReport>();
}

}  // namespace nutrimap::kit
