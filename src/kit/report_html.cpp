// The html layout of a report: one page that needs nothing else (its style and charts are in
// it, as CSS and SVG; no script, font or picture from anywhere), to open offline, print or
// send. Every number is a table cell marked with what it is (data-scope, data-diet,
// data-row, data-col), so a reader can take them out as the csv gives them; the charts show
// the same numbers to the eye. Printed, each diet begins a page and no chart or table is cut.
#include <algorithm>
#include <cstdio>

#include "base/thousandths.h"
#include "kit/report_layout.h"

namespace nutrimap::kit {
namespace {

// Carbohydrate, fat and protein: light, dark and middle, so they stay apart in grey too.
constexpr std::array<std::string_view, 3> kShareColours = {"#f2c14e", "#3b1f5c", "#3d8fc6"};
constexpr std::array<std::string_view, 3> kShareTextColours = {"#000", "#fff", "#000"};

constexpr std::string_view kStyle = R"(
body { font-family: sans-serif; color: #111; background: #fff; margin: 2em auto; max-width: 60em;
  padding: 0 1em; line-height: 1.35; }
h1 { font-size: 1.6em; margin-bottom: .2em; }
h2 { font-size: 1.25em; border-bottom: 2px solid #444; margin-top: 2em; }
p.source { margin: .1em 0; color: #333; }
table { border-collapse: collapse; margin: .8em 0; }
caption { text-align: left; font-weight: bold; padding-bottom: .3em; }
th, td { padding: .15em .6em; border-bottom: 1px solid #ccc; vertical-align: top; }
thead th { border-bottom: 2px solid #444; text-align: right; }
thead th.text, th[scope=row] { text-align: left; }
td { text-align: right; font-variant-numeric: tabular-nums; }
tfoot td, tfoot th { font-weight: bold; border-top: 2px solid #444; }
figure { margin: 1em 0; }
figcaption { font-weight: bold; margin-bottom: .3em; }
svg text { font-family: sans-serif; font-size: 12px; fill: #111; }
.legend span { display: inline-block; width: 1em; height: 1em; vertical-align: middle;
  border: 1px solid #111; margin: 0 .3em 0 1em; }
@page { size: A4; margin: 14mm; }
@media print {
  body { margin: 0; max-width: none; font-size: 8.5pt; line-height: 1.25; }
  figure { margin: .4em 0; }
  figure svg { width: auto; height: auto; max-height: 40mm; max-width: 100%; }
  table { margin: .4em 0; }
  section.diet { break-before: page; }
  header + section.diet { break-before: auto; }
  figure, table, tr { break-inside: avoid; }
  h2 { break-after: avoid; margin-top: 0; }
}
)";

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

struct Cell {
  std::string_view scope;
  std::string_view diet;
  std::string_view row;
};

std::string DataCell(const Cell& at, std::string_view column, const std::string& text,
                     int line = 0) {
  return "<td data-scope=\"" + std::string(at.scope) + "\" data-diet=\"" + Escaped(at.diet) +
         "\" data-row=\"" + Escaped(at.row) + "\" data-col=\"" + std::string(column) + "\"" +
         (line > 0 ? " data-line=\"" + std::to_string(line) + "\"" : "") + ">" +
         (text.empty() ? "&ndash;" : Escaped(text)) + "</td>";
}

std::string ValueHeads() {
  std::string heads;
  for (std::string_view label : kValueLabels)
    heads += "<th scope=\"col\">" + std::string(label) + "</th>";
  return heads;
}

std::string LinesTable(const DietReport& diet, const NutrientGoals& goals) {
  std::string html = "<table class=\"lines\"><caption>The lines of " + Escaped(diet.name) +
                     ", each times its quantity</caption><thead><tr><th scope=\"col\">QTY</th>"
                     "<th scope=\"col\" class=\"text\">FOOD</th>" +
                     ValueHeads() + "</tr></thead><tbody>";
  int number = 0;
  for (const ReportLine& line : diet.lines) {
    ++number;
    const Cell at{"diet", diet.name, "line"};
    html += "<tr>" + DataCell(at, "quantity", QuantityText(line), number) + "<th scope=\"row\">" +
            Escaped(line.description) + "</th>";
    const std::array<std::string, 5> products = ProductTexts(line);
    for (size_t k = 0; k < 5; ++k) html += DataCell(at, kNutrientNames[k], products[k], number);
    html += "</tr>";
  }
  html += "</tbody><tfoot><tr><td></td><th scope=\"row\">TOTALS</th>";
  const ValueRow totals = AnalysisRows(diet.analysis, goals).front();
  for (size_t k = 0; k < 5; ++k)
    html += DataCell({"diet", diet.name, "total"}, kNutrientNames[k], totals.cells[k]);
  return html + "</tr></tfoot></table>";
}

// The rows about a set of totals as a table: one row a kind of number, one column a value.
std::string AnalysisTable(const Cell& at, const TotalsAnalysis& analysis,
                          const NutrientGoals& goals, const std::string& caption) {
  std::string html = "<table class=\"analysis\"><caption>" + Escaped(caption) +
                     "</caption><thead><tr><td></td>" + ValueHeads() + "</tr></thead><tbody>";
  for (const ValueRow& row : AnalysisRows(analysis, goals)) {
    html += "<tr><th scope=\"row\">" + std::string(row.row) + "</th>";
    const Cell cell =
        row.row == kTargetRow ? Cell{"goals", "", row.row} : Cell{at.scope, at.diet, row.row};
    for (size_t k = 0; k < 5; ++k) html += DataCell(cell, kNutrientNames[k], row.cells[k]);
    html += "</tr>";
  }
  return html + "</tbody></table>";
}

std::string Legend() {
  std::string html = "<p class=\"legend\" aria-hidden=\"true\">";
  for (size_t k = 0; k < 3; ++k)
    html += "<span style=\"background:" + std::string(kShareColours[k]) + "\"></span>" +
            std::string(kShareLabels[k]);
  return html + "</p>";
}

std::string SvgOpen(int width, int height, const std::string& title) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\"><title>" + Escaped(title) + "</title>";
}

std::string Rect(double x, double y, double w, double h, std::string_view fill,
                 const std::string& title) {
  return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) +
         "\" height=\"" + Number(h) + "\" fill=\"" + std::string(fill) +
         "\" stroke=\"#111\" stroke-width=\"0.5\"><title>" + Escaped(title) + "</title></rect>";
}

std::string Text(double x, double y, const std::string& text, std::string_view anchor = "start",
                 std::string_view fill = "#111") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\" style=\"fill:" + std::string(fill) + "\">" + Escaped(text) +
         "</text>";
}

std::string Line(double x1, double y1, double x2, double y2) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
         "\" y2=\"" + Number(y2) +
         "\" stroke=\"#c00\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>";
}

// A diet's kcal as one bar, split by the shares of carbohydrate, fat and protein, on a scale
// reaching past the kcal target, which a dashed line marks.
std::string EnergyBar(const DietReport& diet, const NutrientGoals& goals) {
  constexpr int kWidthPx = 640, kBar = 480, kLeft = 10;
  const double kcal = diet.analysis.totals[0] / 1000.0;
  const double target = goals[0] / 1000.0;
  const double scale = kBar / (std::max(kcal, target) * 1.1);
  const std::string title = "Energy of " + diet.name + ": " +
                            ThousandthsText(diet.analysis.totals[0]) +
                            " kcal split by carbohydrate, fat and protein, the kcal target " +
                            ThousandthsText(goals[0]) + " marked";
  std::string svg = SvgOpen(kWidthPx, 64, title);
  double x = kLeft;
  if (diet.analysis.energyShare[0]) {
    for (size_t k = 0; k < 3; ++k) {
      const double share = *diet.analysis.energyShare[k] / 1000.0;
      const double w = kcal * share * scale;
      const std::string label =
          std::string(kShareLabels[k]) + " " + TenthsText(*diet.analysis.energyShare[k]) + "%";
      svg += Rect(x, 8, w, 28, kShareColours[k], label);
      if (w > 70)
        svg += Text(x + w / 2, 27, TenthsText(*diet.analysis.energyShare[k]) + "%", "middle",
                    kShareTextColours[k]);
      x += w;
    }
  } else {
    x += kcal * scale;
    svg += Rect(kLeft, 8, kcal * scale, 28, "#ffffff", "energy split " + std::string(kNoSplit));
    svg += Text(x + 6, 27, "split " + std::string(kNoSplit));
  }
  const double mark = kLeft + target * scale;
  svg += Line(mark, 2, mark, 42) +
         Text(mark, 56, "target " + ThousandthsText(goals[0]) + " kcal", "middle");
  return svg + "</svg>";
}

// Each value's percentage of its target as a bar, on a scale reaching past 100%, which a
// dashed line marks.
std::string PercentBars(const std::string& name, const TotalsAnalysis& analysis) {
  constexpr int kLabel = 90, kBar = 440, kRow = 24;
  double most = 150;
  for (const Tenths& percent : analysis.percentOfTarget)
    if (percent) most = std::max(most, *percent / 10.0 * 1.1);
  const double scale = kBar / most;
  std::string svg = SvgOpen(kLabel + kBar + 90, kRow * 5 + 30,
                            "Percentage of each target reached by " + name + ", 100% marked");
  for (size_t k = 0; k < 5; ++k) {
    const double y = 6 + kRow * static_cast<double>(k);
    const std::string percent =
        analysis.percentOfTarget[k] ? TenthsText(*analysis.percentOfTarget[k]) + "%" : "-";
    const double value = analysis.percentOfTarget[k] ? *analysis.percentOfTarget[k] / 10.0 : 0;
    svg += Text(kLabel - 6, y + 14, std::string(kValueLabels[k]), "end");
    svg += Rect(kLabel, y, value * scale, kRow - 8, "#7f7f7f",
                std::string(kValueLabels[k]) + " " + percent + " of target");
    svg += Text(kLabel + value * scale + 4, y + 14, percent);
  }
  const double mark = kLabel + 100 * scale;
  svg += Line(mark, 0, mark, kRow * 5 + 4) + Text(mark, kRow * 5 + 22, "100%", "middle");
  return svg + "</svg>";
}

// The diets side by side: each one's kcal as a column split by its energy shares, the kcal
// target as a dashed line across.
// The diets side by side against each target: for each value a group of columns, one a
// diet and the mean last (darker), on a scale reaching past 100%, which a dashed line marks.
std::string DaysPercentBars(const Report& report) {
  constexpr int kHeight = 150, kTop = 10, kBar = 12, kGroupGap = 24, kLeft = 40, kNames = 64;
  std::vector<std::pair<std::string, const TotalsAnalysis*>> columns;
  for (const DietReport& diet : report.diets) columns.emplace_back(diet.name, &diet.analysis);
  columns.emplace_back("MEAN", &report.mean);
  double most = 150;
  for (const auto& [name, analysis] : columns)
    for (const Tenths& percent : analysis->percentOfTarget)
      if (percent) most = std::max(most, *percent / 10.0 * 1.1);
  const double scale = kHeight / most;
  const int group = kBar * static_cast<int>(columns.size()) + kGroupGap;
  const int width = kLeft + group * 5;
  std::string svg = SvgOpen(width, kTop + kHeight + kNames + 20,
                            "Percentage of each target reached by each diet side by side, and "
                            "by the mean, 100% marked");
  for (size_t k = 0; k < 5; ++k) {
    const double x0 = kLeft + group * static_cast<double>(k);
    for (size_t d = 0; d < columns.size(); ++d) {
      const auto& [name, analysis] = columns[d];
      const Tenths& percent = analysis->percentOfTarget[k];
      const double h = percent ? *percent / 10.0 * scale : 0;
      const double x = x0 + kBar * static_cast<double>(d);
      svg +=
          Rect(x, kTop + kHeight - h, kBar - 2, h, d + 1 == columns.size() ? "#333333" : "#9a9a9a",
               name + ": " + std::string(kValueLabels[k]) + " " +
                   (percent ? TenthsText(*percent) + "%" : "-") + " of target");
      svg += "<text transform=\"translate(" + Number(x + kBar / 2.0 + 3) + " " +
             Number(kTop + kHeight + 4) + ") rotate(90)\" style=\"font-size:9px\">" +
             Escaped(name.substr(0, 10)) + "</text>";
    }
    svg += Text(x0 + kBar * static_cast<double>(columns.size()) / 2.0, kTop + kHeight + kNames + 14,
                std::string(kValueLabels[k]), "middle");
  }
  const double mark = kTop + kHeight - 100 * scale;
  svg += Line(kLeft - 4, mark, width - kGroupGap / 2.0, mark) +
         Text(kLeft - 6, mark + 4, "100%", "end");
  return svg + "</svg>";
}

std::string DaysEnergy(const Report& report) {
  constexpr int kHeight = 150, kTop = 16, kColumn = 64, kLeft = 50;
  const int width = std::max(400, kLeft + kColumn * static_cast<int>(report.diets.size()) + 20);
  double most = report.goals[0] / 1000.0;
  for (const DietReport& diet : report.diets)
    most = std::max(most, diet.analysis.totals[0] / 1000.0);
  const double scale = kHeight / (most * 1.1);
  std::string svg = SvgOpen(width, kHeight + kTop + 40,
                            "Energy of each diet side by side, split by carbohydrate, fat and "
                            "protein, the kcal target " +
                                ThousandthsText(report.goals[0]) + " marked");
  for (size_t d = 0; d < report.diets.size(); ++d) {
    const DietReport& diet = report.diets[d];
    const double x = kLeft + kColumn * static_cast<double>(d) + 10;
    const double kcal = diet.analysis.totals[0] / 1000.0;
    double y = kTop + kHeight;
    if (diet.analysis.energyShare[0]) {
      for (size_t k = 0; k < 3; ++k) {
        const double h = kcal * (*diet.analysis.energyShare[k] / 1000.0) * scale;
        y -= h;
        svg += Rect(x, y, kColumn - 20, h, kShareColours[k],
                    diet.name + ": " + std::string(kShareLabels[k]) + " " +
                        TenthsText(*diet.analysis.energyShare[k]) + "%");
      }
    } else {
      const double h = kcal * scale;
      y -= h;
      svg += Rect(x, y, kColumn - 20, h, "#ffffff", diet.name + ": " + std::string(kNoSplit));
    }
    svg +=
        Text(x + (kColumn - 20) / 2.0, y - 3, ThousandthsText(diet.analysis.totals[0]), "middle");
    svg += Text(x + (kColumn - 20) / 2.0, kTop + kHeight + 16, diet.name.substr(0, 9), "middle");
  }
  const double mark = kTop + kHeight - report.goals[0] / 1000.0 * scale;
  svg += Line(kLeft, mark, width - 10, mark) + Text(kLeft - 4, mark + 4, "target", "end");
  svg += Text(kLeft - 4, kTop + kHeight + 34, "kcal", "end");
  return svg + "</svg>";
}

// One row a diet, then the sum and the mean: the totals, the energy shares and fibre per
// 1,000 kcal.
std::string DaysTable(const Report& report) {
  std::string html =
      "<table class=\"days\"><caption>The diets side by side</caption><thead>"
      "<tr><td></td>" +
      ValueHeads();
  for (std::string_view label : kShareLabels)
    html += "<th scope=\"col\">% ENERGY " + std::string(label) + "</th>";
  html += "<th scope=\"col\">FIBRE G/1000 KCAL</th></tr></thead><tbody>";
  const auto row = [&](const Cell& at, const std::string& label, const TotalsAnalysis& analysis) {
    const std::vector<ValueRow> rows = AnalysisRows(analysis, report.goals);
    std::string tr = "<tr><th scope=\"row\">" + Escaped(label) + "</th>";
    for (size_t k = 0; k < 5; ++k)
      tr += DataCell({at.scope, at.diet, rows[0].row}, kNutrientNames[k], rows[0].cells[k]);
    for (size_t k = 2; k < 5; ++k)
      tr += DataCell({at.scope, at.diet, rows[1].row}, kNutrientNames[k], rows[1].cells[k]);
    return tr + DataCell({at.scope, at.diet, rows[2].row}, kNutrientNames[1], rows[2].cells[1]) +
           "</tr>";
  };
  for (const DietReport& diet : report.diets)
    html += row({"diet", diet.name, ""}, diet.name, diet.analysis);
  html += "</tbody><tfoot>" + row({"sum", "", ""}, "SUM", report.sum) +
          row({"mean", "", ""}, "MEAN", report.mean);
  return html + "</tfoot></table>";
}

// The sum and the mean against the targets; their totals, shares and fibre are in the
// table of the diets side by side.
std::string TargetsTable(const Report& report) {
  std::string html =
      "<table class=\"targets\"><caption>The sum and the mean a diet against "
      "the targets</caption><thead><tr><td></td>" +
      ValueHeads() + "</tr></thead><tbody>";
  const auto row = [&](const Cell& at, const std::string& label, const ValueRow& values) {
    std::string tr = "<tr><th scope=\"row\">" + Escaped(label) + "</th>";
    for (size_t k = 0; k < 5; ++k) tr += DataCell(at, kNutrientNames[k], values.cells[k]);
    return tr + "</tr>";
  };
  const std::vector<ValueRow> sum = AnalysisRows(report.sum, report.goals);
  const std::vector<ValueRow> mean = AnalysisRows(report.mean, report.goals);
  html += row({"goals", "", kTargetRow}, "target", sum[3]);
  for (size_t r = 4; r < 6; ++r) {
    html += row({"sum", "", sum[r].row}, "sum: " + std::string(sum[r].row), sum[r]);
    html += row({"mean", "", mean[r].row}, "mean: " + std::string(mean[r].row), mean[r]);
  }
  return html + "</tbody></table>";
}

std::string Figure(const std::string& caption, const std::string& svg) {
  return "<figure><figcaption>" + Escaped(caption) + "</figcaption>" + svg + "</figure>";
}

std::string DietSection(const DietReport& diet, const DietSource& source,
                        const NutrientGoals& goals) {
  std::string html = "<section class=\"diet\"><h2>" + Escaped(diet.name) + "</h2>";
  html += "<p class=\"source\">" + Escaped(source.file) + ", saved " + Escaped(source.saved) +
          ", foods from " + Escaped(source.foods) + "</p>";
  html += LinesTable(diet, goals);
  html += "<p>" + Escaped(SplitSentence(diet.analysis)) + " " +
          Escaped(FibreSentence(diet.analysis)) + "</p>";
  html += Figure("Energy split of " + diet.name, EnergyBar(diet, goals)) + Legend();
  html += AnalysisTable({"diet", diet.name, ""}, diet.analysis, goals,
                        "Totals of " + diet.name + " against the targets");
  html += Figure("Percentage of each target", PercentBars(diet.name, diet.analysis));
  return html + "</section>";
}

}  // namespace

std::string ReportHtml(const ReportPage& page) {
  const Report& report = page.report;
  const std::string title = ReportTitle(report);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      Escaped(title) + "</title><style>" + std::string(kStyle) +
      "</style></head><body><header><h1>" + Escaped(title) + "</h1>";
  for (size_t d = 0; d < report.diets.size(); ++d)
    html += "<p class=\"source\"><strong>" + Escaped(report.diets[d].name) +
            "</strong>: " + Escaped(page.sources[d].file) + ", saved " +
            Escaped(page.sources[d].saved) + ", foods from " + Escaped(page.sources[d].foods) +
            "</p>";
  html += "<p class=\"source\">Goals: " + Escaped(page.goals) + ".</p></header>";
  if (report.diets.size() > 1) {
    html += "<section class=\"overview\"><h2>" + std::to_string(report.diets.size()) +
            " diets side by side</h2>";
    html += DaysTable(report);
    html += Figure("Energy of each diet", DaysEnergy(report)) + Legend();
    html += TargetsTable(report);
    html += Figure("Percentage of each target, each diet and the mean", DaysPercentBars(report));
    html += "</section>";
  }
  for (size_t d = 0; d < report.diets.size(); ++d)
    html += DietSection(report.diets[d], page.sources[d], report.goals);
  return html + "</body></html>\n";
}

}  // namespace nutrimap::kit
