// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The html layout of a report: one page that needs nothing else (its style and charts are in
// it, as CSS and SVG; no script, font or picture from anywhere), to open offline, print or
// send. Every number is a table cell marked with what it is (data-scope, data-diet,
// data-row, data-col), so a reader can take them out as the csv gives them; the charts show
// the same numbers to the eye. Printed, each diet begins a page and no chart or table is cut.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/counted.h"
#include "base/thousandths.h"
#include "kit/report_layout.h"

namespace nutrimap::kit {
namespace {

// Carbohydrate, fat and protein: light, dark and middle, so they stay apart in grey too.
// What the kcal column holds beyond the three: white, outlined.
constexpr std::array<std::string_view, 4> kShareColours = {"#f2c14e", "#3b1f5c", "#3d8fc6",
                                                           "#ffffff"};
// A goal met or kept, missed, and not known: green, red and grey, each with its word.
constexpr std::string_view kGood = "#2e7d32", kBad = "#c62828", kUnsure = "#8a8a8a";

constexpr std::string_view kStyle = R"(
body { font-family: sans-serif; color: #111; background: #fff; margin: 2em auto; max-width: 58em;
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
td.good { color: #1b5e20; font-weight: bold; } td.bad { color: #b71c1c; font-weight: bold; }
td.unsure { color: #555; font-style: italic; }
div.wide { overflow-x: auto; }
details summary { cursor: pointer; margin: .4em 0; }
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
        // A control character is no text of a page (nor valid in it): shown escaped, as the
        // kit shows it in a terminal ("\033").
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          out += Printable(std::string_view(&c, 1));
        else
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

// About how wide a text of 12px sans-serif is: wide enough for capitals, or with
// `perCharacter` for a text mostly of small letters and digits.
double TextWidth(std::string_view text, double perCharacter = 8.0) {
  return perCharacter * static_cast<double>(Characters(text));
}

// What a table, a row, a column's head or a cell says its numbers are, as data-NAME="VALUE"
// attributes: a cell is what it, its row and its table say, and what the head of its column
// says (data-scope, data-diet, data-row, data-col, data-line), so each is said once where
// it holds.
std::string Data(std::initializer_list<std::pair<std::string_view, std::string_view>> marks) {
  std::string out;
  for (const auto& [name, value] : marks)
    out += " data-" + std::string(name) + "=\"" + Escaped(value) + "\"";
  return out;
}

std::string_view StandingClass(std::string_view word) {
  if (word == "met" || word == "within") return " class=\"good\"";
  if (word == "under" || word == "over") return " class=\"bad\"";
  if (word == "unsure") return " class=\"unsure\"";
  return "";
}

// A cell of data; a standing's word is coloured by what it means.
std::string Td(const std::string& marks, const std::string& text, bool standing = false) {
  return "<td" + marks + std::string(standing ? StandingClass(text) : "") + ">" +
         (text.empty() ? "&ndash;" : Escaped(text)) + "</td>";
}

std::string Col(std::string_view key) {
  return Data({{"col", key}});
}

// The heads of the five values' columns, each marked with its value (for the cells below).
std::string ValueHeads() {
  std::string heads;
  for (size_t k = 0; k < kValueLabels.size(); ++k)
    heads += "<th scope=\"col\"" + Col(kGoalNutrients[k].key) + ">" + std::string(kValueLabels[k]) +
             "</th>";
  return heads;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string LinesTable(const DietReport& diet) {
  std::string html = "<table class=\"lines\"" + Data({{"scope", "diet"}, {"diet", diet.name}}) +
                     "><caption>The lines of " + Escaped(diet.name) +
                     ", each times its quantity</caption><thead><tr><th scope=\"col\" "
                     "data-col=\"quantity\">QTY</th>"
                     "<th scope=\"col\" class=\"text\">FOOD</th>" +
                     ValueHeads() + "</tr></thead><tbody>";
  int number = 0;
  for (const ReportLine& line : diet.lines) {
    ++number;
    html += "<tr" + Data({{"row", "line"}, {"line", std::to_string(number)}}) + ">" +
            Td("", QuantityText(line)) + "<th scope=\"row\">" + Escaped(line.description) + "</th>";
    const auto products = ProductTexts(line, false);
    for (size_t k = 0; k < 5; ++k) html += Td("", products[k]);
    html += "</tr>";
  }
  html +=
      "</tbody><tfoot><tr" + Data({{"row", "total"}}) + "><th></th><th scope=\"row\">TOTALS</th>";
  const std::vector<ValueRow> rows = AnalysisRows(diet.analysis, false);
  for (size_t k = 0; k < 5; ++k) html += Td("", rows.front().cells[k]);
  return html + "</tr></tfoot></table>";
}

// The table's nutrients of each line, one column a nutrient, folded away until asked for.
std::string LineNutrientsTable(const DietReport& diet) {
  std::string html =
      "<details><summary>The nutrients of each line</summary><div class=\"wide\">"
      "<table class=\"line-nutrients\"" +
      Data({{"scope", "diet"}, {"diet", diet.name}}) + "><caption>The nutrients of each line of " +
      Escaped(diet.name) +
      " (&ndash;: not known)</caption><thead><tr><th scope=\"col\" "
      "class=\"text\">FOOD</th>";
  for (size_t k = kFoodValueCount; k < kGoalNutrientCount; ++k)
    html += "<th scope=\"col\"" + Col(kGoalNutrients[k].key) + ">" + Escaped(NutrientLabel(k)) +
            "</th>";
  html += "</tr></thead><tbody>";
  int number = 0;
  for (const ReportLine& line : diet.lines) {
    ++number;
    html += "<tr" + Data({{"row", "line"}, {"line", std::to_string(number)}}) +
            "><th scope=\"row\">" + Escaped(line.description) + "</th>";
    const auto products = ProductTexts(line, true);
    for (size_t k = kFoodValueCount; k < kGoalNutrientCount; ++k) html += Td("", products[k]);
    html += "</tr>";
  }
  return html + "</tbody></table></div></details>";
}

// Some of a set of totals' rows as a table: one row a nutrient, one column a kind of number.
std::string NutrientTable(const std::string& marks, const std::vector<ValueRow>& rows,
                          const std::vector<std::string_view>& shown, bool nutrients,
                          const std::string& caption) {
  std::string html = "<table class=\"nutrients\"" + marks + "><caption>" + Escaped(caption) +
                     "</caption><thead><tr><td></td>";
  for (std::string_view name : shown)
    html += "<th scope=\"col\"" + Data({{"row", name}}) + ">" +
            Escaped(name == "remains" ? "TARGET − TOTAL" : Upper(name)) + "</th>";
  html += "</tr></thead><tbody>";
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    if (!Shown(k, nutrients)) continue;
    html += "<tr" + Col(kGoalNutrients[k].key) + "><th scope=\"row\">" + Escaped(NutrientLabel(k)) +
            "</th>";
    for (std::string_view name : shown)
      html += Td("", RowNamed(rows, name).cells[k], name == "standing");
    html += "</tr>";
  }
  return html + "</tbody></table>";
}

const std::vector<std::string_view> kGoalColumns = {"floor", "ceiling", "target", "daily value"};
const std::vector<std::string_view> kStandingColumns = {
    "total", "lines unknown", "% of target", "% of daily value", "remains", "standing"};

// The cells of the energy shares and fibre per 1,000 kcal.
std::string SplitCells(const std::vector<ValueRow>& rows) {
  std::string html;
  for (size_t k = 2; k < 5; ++k)
    html += Td(Data({{"row", "energy %"}, {"col", kGoalNutrients[k].key}}),
               RowNamed(rows, "energy %").cells[k]);
  return html + Td(Data({{"row", "fibre g per 1000 kcal"}, {"col", "fibre"}}),
                   RowNamed(rows, "fibre g per 1000 kcal").cells[1]);
}

// The energy split and fibre of a set of totals, as data: a small table.
std::string SplitTable(const std::string& marks, const TotalsAnalysis& analysis) {
  const std::vector<ValueRow> rows = AnalysisRows(analysis, false);
  std::string html =
      "<table class=\"split\"" + marks + "><caption>Energy split and fibre</caption><thead><tr>";
  for (std::string_view label : kShareLabels)
    html += "<th scope=\"col\">% ENERGY " + Upper(label) + "</th>";
  html += "<th scope=\"col\">FIBRE G/1000 KCAL</th></tr></thead><tbody><tr>";
  html += SplitCells(rows);
  return html + "</tr></tbody></table>";
}

std::string Legend() {
  std::string html = "<p class=\"legend\" aria-hidden=\"true\">";
  for (size_t k = 0; k < 4; ++k)
    html += "<span style=\"background:" + std::string(kShareColours[k]) + "\"></span>" +
            std::string(k < 3 ? kShareLabels[k] : kOtherEnergy);
  return html + " (alcohol, and the tables' own factors)</p>";
}

std::string SvgOpen(double width, double height, const std::string& title) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + Number(width) +
         "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " +
         Number(height) + "\"><title>" + Escaped(title) + "</title>";
}

std::string Rect(double x, double y, double w, double h, std::string_view fill,
                 const std::string& title) {
  return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) +
         "\" height=\"" + Number(h) + "\" fill=\"" + std::string(fill) +
         "\" stroke=\"#111\" stroke-width=\"0.5\"" +
         (title.empty() ? "/>" : "><title>" + Escaped(title) + "</title></rect>");
}

std::string Text(double x, double y, const std::string& text, std::string_view anchor = "start",
                 std::string_view fill = "#111") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\" style=\"fill:" + std::string(fill) + "\">" + Escaped(text) +
         "</text>";
}

// The mark of a target: a dashed red line, which no text is ever put over.
std::string Mark(double x1, double y1, double x2, double y2) {
  return "<line class=\"mark\" x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" +
         Number(x2) + "\" y2=\"" + Number(y2) +
         "\" stroke=\"#c00\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>";
}

std::string Leader(double x1, double y1, double x2, double y2) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
         "\" y2=\"" + Number(y2) + "\" stroke=\"#555\" stroke-width=\"1\"/>";
}

// The kcal of carbohydrate, fat and protein (their grams times 4, 9 and 4) and what the kcal
// column holds beyond them, each with its label.
std::string WholeKcal(int64_t thousandths) {
  return ThousandthsText((thousandths + 500) / 1000 * 1000);
}

struct Segment {
  double kcal;
  std::string label;
};
std::array<Segment, 4> EnergySegments(const TotalsAnalysis& a) {
  std::array<Segment, 4> segments;
  for (size_t k = 0; k < 3; ++k)
    segments[k] = {a.energyOf[k] / 1000.0,
                   std::string(kShareLabels[k]) + " " + WholeKcal(a.energyOf[k]) + " kcal" +
                       (a.energyShare[k] ? " (" + TenthsText(*a.energyShare[k]) + "%)" : "")};
  segments[3] = {a.otherEnergy / 1000.0,
                 std::string(kOtherEnergy) + " " + WholeKcal(a.otherEnergy) + " kcal"};
  return segments;
}

// A diet's energy as one bar: a segment a source of energy, each its own kcal, every one
// labelled below the bar (shifted right where a label before it needs the room, with a line
// to its segment); the kcal target a dashed line, named above the bar.
std::string EnergyBar(const std::string& name, const TotalsAnalysis& a, int64_t target) {
  constexpr double kWidthPx = 780, kBar = 560, kLeft = 10, kTop = 22, kHeight = 28;
  const std::array<Segment, 4> segments = EnergySegments(a);
  double whole = 0;
  for (const Segment& segment : segments) whole += segment.kcal;
  const double scale = kBar / (std::max({whole, target / 1000.0, 1.0}) * 1.1);
  std::string bars;
  std::string labels;
  double x = kLeft;
  double free = kLeft;  // where the next label may begin
  double row = kTop + kHeight + 30;
  for (size_t k = 0; k < segments.size(); ++k) {
    if (segments[k].kcal <= 0) continue;
    const double w = segments[k].kcal * scale;
    bars += Rect(x, kTop, w, kHeight, kShareColours[k], name + ": " + segments[k].label);
    const double width = TextWidth(segments[k].label, 7.0);
    double at = std::max(x, free);
    if (at + width > kWidthPx) {  // no room left on this row: the next one
      row += 20;
      at = kLeft;
    }
    labels +=
        Leader(x + w / 2, kTop + kHeight, at + 4, row - 12) + Text(at, row, segments[k].label);
    free = at + width + 12;
    x += w;
  }
  if (whole <= 0) labels += Text(kLeft, row, "no energy");
  const double mark = kLeft + target / 1000.0 * scale;
  const std::string targetText = "target " + ThousandthsText(target) + " kcal";
  const double half = TextWidth(targetText) / 2;
  const std::string_view anchor = mark + half > kWidthPx ? "end" : mark < half ? "start" : "middle";
  std::string svg = SvgOpen(kWidthPx, row + 8,
                            "Energy of " + name + ": " + ThousandthsText(a.totals[0]) +
                                " kcal, each source its own kcal, the kcal target " +
                                ThousandthsText(target) + " marked");
  svg += bars + labels + Mark(mark, kTop - 4, mark, kTop + kHeight + 4) +
         Text(mark, kTop - 8, targetText, anchor);
  return svg + "</svg>";
}

// A total as tenths of a percent of a bound above 0, half up, as every percentage.
int64_t PercentOfBound(int64_t total, int64_t bound) {
  return (total * 1000 + bound / 2) / bound;
}

// Each floor and each ceiling of a set of totals as its own bar: the total as a percentage
// of that bound, coloured by where it stands and named with the word (met, under, within,
// over, unsure), the value and word in a column of their own right of the bars, so no text
// is near the dashed 100% line.
std::string BoundBars(const std::string& name, const TotalsAnalysis& a, bool nutrients) {
  constexpr double kLabel = 300, kBar = 300, kFull = 200, kRow = 20, kTop = 24;
  struct Bound {
    std::string label;
    Tenths percent;
    Standing standing;
    bool partial;
  };
  std::vector<Bound> bounds;
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    const NutrientStanding& n = a.nutrients[k];
    // A nutrient no line knows has nothing to draw; its table says so.
    if (!Shown(k, nutrients) || (a.lines > 0 && n.amount.unknownLines >= a.lines)) continue;
    const bool partial = n.amount.unknownLines > 0;
    const int64_t total = n.amount.total;
    if (n.goal.floor) {
      const Standing s = total >= *n.goal.floor ? Standing::Met
                         : partial              ? Standing::Unsure
                                                : Standing::Under;
      bounds.push_back({NutrientLabel(k) + ", floor " + ThousandthsText(*n.goal.floor),
                        PercentOfBound(total, *n.goal.floor), s, partial});
    }
    if (n.goal.ceiling) {
      const Standing s = total > *n.goal.ceiling ? Standing::Over
                         : partial               ? Standing::Unsure
                                                 : Standing::Within;
      bounds.push_back({NutrientLabel(k) + ", limit " + ThousandthsText(*n.goal.ceiling),
                        PercentOfBound(total, *n.goal.ceiling), s, partial});
    }
  }
  const double height = kTop + kRow * static_cast<double>(bounds.size()) + 8;
  std::string svg = SvgOpen(
      kLabel + kBar + 150, height,
      "Each floor and each limit of " + name + ": the total as a percentage of it, 100% dashed");
  svg += Text(kLabel + kFull, 14, "100%", "middle");
  for (size_t b = 0; b < bounds.size(); ++b) {
    const Bound& bound = bounds[b];
    const double y = kTop + kRow * static_cast<double>(b);
    const double percent = *bound.percent / 10.0;
    const double w = std::min(percent, 150.0) / 100.0 * kFull;
    const std::string_view colour = bound.standing == Standing::Unsure ? kUnsure
                                    : IsGoodStanding(bound.standing)   ? kGood
                                                                       : kBad;
    const std::string value = TenthsText(*bound.percent) + "%" + (bound.partial ? "+" : "") + " " +
                              std::string(StandingWord(bound.standing));
    svg += Text(kLabel - 8, y + 13, ShortenedText(bound.label, 36), "end");
    // The bar's label and value are beside it as text: no tooltip to repeat them.
    svg += Rect(kLabel, y + 2, w, kRow - 6, colour, "");
    svg += Text(kLabel + kBar + 10, y + 13, value, "start", colour);
  }
  svg += Mark(kLabel + kFull, 20, kLabel + kFull, height - 4);
  return svg + "</svg>";
}

std::string Figure(const std::string& caption, const std::string& svg) {
  return "<figure><figcaption>" + Escaped(caption) + "</figcaption>" + svg + "</figure>";
}

std::string SourceText(const DietSource& source) {
  return source.file + ", saved " + source.saved + ", foods from " + source.foods +
         (source.nutrients.empty() ? "" : ", nutrients from " + source.nutrients);
}

class HtmlReport : public ReportLayout {
 public:
  int OverviewPasses() const override { return 3; }

  void Begin(const ReportSummary& summary, const Sink& out) override {
    summary_ = summary;
    const std::string title = ReportTitle(summary);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>" +
        Escaped(title) + "</title><style>" + std::string(kStyle) +
        "</style></head><body><header><h1>" + Escaped(title) + "</h1>";
    if (!summary.heading.client.empty())
      html +=
          "<p class=\"client\">For: <strong>" + Escaped(summary.heading.client) + "</strong></p>";
    if (!summary.heading.title.empty() && summary.diets > 1)
      html += "<p class=\"source\">" + Counted(summary.diets, "diet", "diets") + ", " +
              Escaped(summary.first) + " to " + Escaped(summary.last) + "</p>";
    html += "<p class=\"source\">Goals: " + Escaped(summary.heading.goals) + "; " +
            Escaped(kEnergyScaledNote) + ".</p>";
    html += NutrientTable(Data({{"scope", "goals"}, {"diet", ""}}), GoalRows(summary.mean),
                          kGoalColumns, summary.nutrients, "The goals of a day");
    html += "</header>";
    if (summary.diets > 1)
      html += "<section class=\"overview\"><h2>" + Counted(summary.diets, "diet", "diets") +
              " side by side</h2>" + DaysTableHead();
    out(html);
  }

  void Overview(int pass, const DietReport& diet, const Sink& out) override {
    if (pass == 0)
      out(DaysRow(Data({{"scope", "diet"}, {"diet", diet.name}}), diet.name, diet.analysis));
    if (pass == 1) out(EnergyColumn(diet.name, diet.analysis, false));
    if (pass == 2) out(PercentRow(diet.name, diet.analysis, false));
    ++column_;
  }

  void EndOverviewPass(int pass, const Sink& out) override {
    EndPass(pass, out);
    column_ = 0;
  }

  void EndPass(int pass, const Sink& out) {
    if (pass == 0) {
      out("</tbody><tfoot>" + DaysRow(Data({{"scope", "sum"}, {"diet", ""}}), "SUM", summary_.sum) +
          DaysRow(Data({{"scope", "mean"}, {"diet", ""}}), "MEAN", summary_.mean) +
          "</tfoot></table>" + "<figure><figcaption>Energy of each diet</figcaption>" +
          EnergyChartHead());
    } else if (pass == 1) {
      out(EnergyColumn("MEAN", summary_.mean, true) + EnergyChartFoot() + "</figure>" + Legend() +
          NutrientTable(Data({{"scope", "sum"}, {"diet", ""}}), GoalRows(summary_.sum),
                        kGoalColumns, summary_.nutrients,
                        "The goals of " + std::to_string(summary_.diets) + " days") +
          NutrientTable(
              Data({{"scope", "sum"}, {"diet", ""}}),
              AnalysisRows(summary_.sum, summary_.nutrients), kStandingColumns, summary_.nutrients,
              "The sum of the " + std::to_string(summary_.diets) + " diets against those goals") +
          NutrientTable(Data({{"scope", "mean"}, {"diet", ""}}),
                        AnalysisRows(summary_.mean, summary_.nutrients), kStandingColumns,
                        summary_.nutrients, "The mean a diet against a day's goals") +
          "<figure><figcaption>Percentage of each target, each diet and the "
          "mean</figcaption>" +
          PercentChartHead());
    } else {
      out(PercentRow("MEAN", summary_.mean, true) + "</svg></figure>" +
          Figure("Each floor and each limit, the mean a diet",
                 BoundBars("the mean", summary_.mean, summary_.nutrients)) +
          "</section>");
    }
  }

  void Section(const DietReport& diet, const DietSource& source, const Sink& out) override {
    std::string html = "<section class=\"diet\"><h2>" + Escaped(diet.name) + "</h2>";
    html += "<p class=\"source\">" + Escaped(SourceText(source)) + "</p>";
    html += LinesTable(diet);
    if (summary_.nutrients) html += LineNutrientsTable(diet);
    html += "<p>" + Escaped(SplitSentence(diet.analysis)) + " " +
            Escaped(FibreSentence(diet.analysis)) + "</p>";
    html += SplitTable(Data({{"scope", "diet"}, {"diet", diet.name}}), diet.analysis);
    html += Figure("Energy of " + diet.name,
                   EnergyBar(diet.name, diet.analysis, summary_.goals.of[0].Reference())) +
            Legend();
    html += NutrientTable(Data({{"scope", "diet"}, {"diet", diet.name}}),
                          AnalysisRows(diet.analysis, summary_.nutrients), kStandingColumns,
                          summary_.nutrients, "Totals of " + diet.name + " against the goals");
    html += Figure("Each floor and each limit of " + diet.name,
                   BoundBars(diet.name, diet.analysis, summary_.nutrients));
    out(html + "</section>");
  }

  void End(const Sink& out) override { out("</body></html>\n"); }

 private:
  // One row a diet, then the sum and the mean: the totals, the energy shares and fibre per
  // 1,000 kcal.
  static std::string DaysTableHead() {
    std::string html =
        "<table class=\"days\"><caption>The diets side by side</caption><thead>"
        "<tr><td></td>" +
        ValueHeads();
    for (std::string_view label : kShareLabels)
      html += "<th scope=\"col\">% ENERGY " + Upper(label) + "</th>";
    return html + "<th scope=\"col\">FIBRE G/1000 KCAL</th></tr></thead><tbody>";
  }

  static std::string DaysRow(const std::string& marks, const std::string& label,
                             const TotalsAnalysis& a) {
    const std::vector<ValueRow> rows = AnalysisRows(a, false);
    std::string tr = "<tr" + marks + "><th scope=\"row\">" + Escaped(label) + "</th>";
    for (size_t k = 0; k < 5; ++k)
      tr += Td(Data({{"row", "total"}, {"col", kGoalNutrients[k].key}}),
               RowNamed(rows, "total").cells[k]);
    return tr + SplitCells(rows) + "</tr>";
  }

  // The diets' energy side by side, the mean last: a column each, as wide as the longest
  // name needs, each source its own kcal; the names and kcal under the columns, the kcal
  // target a dashed line across with its name left of the columns.
  double ColumnWidth() const {
    return std::max(
        48.0, TextWidth(std::string(std::clamp<size_t>(summary_.longestName, 4, 24), 'M')) + 12);
  }
  static constexpr double kChartTop = 10, kChartHeight = 150, kChartLeft = 90;
  double EnergyScale() const {
    const double most =
        std::max({summary_.mostKcal / 1000.0, summary_.goals.of[0].Reference() / 1000.0, 1.0});
    return kChartHeight / (most * 1.1);
  }
  std::string EnergyChartHead() const {
    const double width = kChartLeft + ColumnWidth() * static_cast<double>(summary_.diets + 1) + 10;
    return SvgOpen(width, kChartTop + kChartHeight + 48,
                   "Energy of each diet side by side and of the mean, each source its own kcal, "
                   "the kcal target " +
                       ThousandthsText(summary_.goals.of[0].Reference()) + " marked");
  }
  std::string EnergyColumn(const std::string& name, const TotalsAnalysis& a, bool mean) const {
    const double column = ColumnWidth();
    const double x = kChartLeft + column * static_cast<double>(column_) + 6;
    const double w = column - 12;
    const double scale = EnergyScale();
    std::string svg;
    double y = kChartTop + kChartHeight;
    const std::array<Segment, 4> segments = EnergySegments(a);
    for (size_t k = 0; k < segments.size(); ++k) {
      const double h = segments[k].kcal * scale;
      if (h <= 0) continue;
      y -= h;
      svg += Rect(x, y, w, h, kShareColours[k], name + ": " + segments[k].label);
    }
    const std::string shown = ShortenedText(name, 24);
    svg += Text(x + w / 2, kChartTop + kChartHeight + 16, shown, "middle", mean ? "#000" : "#111");
    svg += Text(x + w / 2, kChartTop + kChartHeight + 32, ThousandthsText(a.totals[0]), "middle");
    return svg;
  }
  std::string EnergyChartFoot() const {
    const double width = kChartLeft + ColumnWidth() * static_cast<double>(summary_.diets + 1);
    const double mark =
        kChartTop + kChartHeight - summary_.goals.of[0].Reference() / 1000.0 * EnergyScale();
    return Mark(kChartLeft, mark, width, mark) + Text(kChartLeft - 6, mark + 4, "target", "end") +
           Text(kChartLeft - 6, kChartTop + kChartHeight + 32, "kcal", "end") + "</svg>";
  }

  // Each diet and the mean a row, each of the five values a cell: its bar against a dashed
  // 100% line and its percentage in a column of its own to the right of the bars.
  static constexpr double kCell = 180, kCellBar = 100, kPercentRow = 22, kPercentTop = 28;
  double NamesWidth() const {
    return TextWidth(std::string(std::clamp<size_t>(summary_.longestName, 4, 24), 'M')) + 16;
  }
  double PercentScale(size_t k) const {
    return kCellBar / std::max(150.0, summary_.mostPercent[k] / 10.0 * 1.05);
  }
  std::string PercentChartHead() const {
    const double height = kPercentTop + kPercentRow * static_cast<double>(summary_.diets + 1) + 24;
    std::string svg = SvgOpen(NamesWidth() + kCell * 5, height,
                              "Percentage of each target reached by each diet and by the mean, "
                              "100% dashed");
    for (size_t k = 0; k < 5; ++k)
      svg += Text(NamesWidth() + kCell * static_cast<double>(k), 16, std::string(kValueLabels[k]));
    for (size_t k = 0; k < 5; ++k) {
      const double mark = NamesWidth() + kCell * static_cast<double>(k) + 100 * PercentScale(k);
      svg += Mark(mark, kPercentTop - 4, mark, height - 22);
    }
    return svg + Text(NamesWidth(), height - 6, "dashed: 100% of the target");
  }
  std::string PercentRow(const std::string& name, const TotalsAnalysis& a, bool mean) const {
    const double y = kPercentTop + kPercentRow * static_cast<double>(column_);
    std::string svg = Text(NamesWidth() - 8, y + 14, ShortenedText(name, 24), "end");
    for (size_t k = 0; k < 5; ++k) {
      const double x0 = NamesWidth() + kCell * static_cast<double>(k);
      const Tenths& percent = a.percentOfTarget[k];
      const double w = percent ? std::min(*percent / 10.0 * PercentScale(k), kCellBar) : 0;
      const std::string value = percent ? TenthsText(*percent) + "%" : "-";
      svg += Rect(x0, y + 3, w, kPercentRow - 8, mean ? "#333333" : "#9a9a9a",
                  name + ": " + std::string(kValueLabels[k]) + " " + value + " of target");
      svg += Text(x0 + kCellBar + 4, y + 14, value);
    }
    return svg;
  }

  ReportSummary summary_;
  size_t column_ = 0;
};

}  // namespace

std::unique_ptr<ReportLayout> HtmlLayout() {
  return std::make_unique<HtmlReport>();
}

}  // namespace nutrimap::kit
