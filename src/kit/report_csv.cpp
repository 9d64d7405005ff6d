// The csv layout of a report: the targets, then one row a line of every diet and the rows of
// numbers about its totals; for several diets the same rows for their sum and their mean. Quoting
// and line ends as the kit's other csv files.
#include "food/food_export.h"
#include "kit/report_layout.h"

namespace nutrimap::kit {
namespace {

constexpr std::string_view kHeader =
    "scope,diet,row,quantity,description,kcal,fibre,carbohydrate,fat,protein";

void AddRow(std::string& csv, std::string_view scope, std::string_view diet, std::string_view row,
            const std::string& quantity, const std::string& description,
            const std::array<std::string, 5>& cells) {
  csv += std::string(scope) + "," + CsvField(diet) + "," + CsvField(row) + "," + quantity + "," +
         CsvField(description);
  for (const std::string& cell : cells) csv += "," + cell;
  csv += kCsvLineEnd;
}

void AddAnalysis(std::string& csv, std::string_view scope, std::string_view diet,
                 const TotalsAnalysis& analysis) {
  for (const ValueRow& row : AnalysisRows(analysis))
    if (row.row != kTargetRow) AddRow(csv, scope, diet, row.row, "", "", row.cells);
}

}  // namespace

std::string ReportCsv(const ReportPage& page) {
  const Report& report = page.report;
  std::string csv = std::string(kHeader) + std::string(kCsvLineEnd);
  // The targets are the same for every diet: one row.
  for (const ValueRow& row : AnalysisRows(report.sum))
    if (row.row == kTargetRow) AddRow(csv, "goals", "", row.row, "", "", row.cells);
  for (const DietReport& diet : report.diets) {
    for (const ReportLine& line : diet.lines)
      AddRow(csv, "diet", diet.name, "line", QuantityText(line), line.description,
             ProductTexts(line));
    AddAnalysis(csv, "diet", diet.name, diet.analysis);
  }
  if (report.diets.size() > 1) {
    AddAnalysis(csv, "sum", "", report.sum);
    AddAnalysis(csv, "mean", "", report.mean);
  }
  return csv;
}

}  // namespace nutrimap::kit
