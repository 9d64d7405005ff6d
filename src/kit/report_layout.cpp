// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// What the three layouts of a report share: the summary of all its diets, its rows of
// numbers, its words and sentences, and laying out a report held in memory.
#include "kit/report_layout.h"

#include <algorithm>
#include <cctype>

#include "base/counted.h"
#include "base/thousandths.h"

namespace nutrimap::kit {
namespace {

// What remains of a target goes below 0; the diet's own numbers never do.
std::string SignedThousandthsText(int64_t thousandths) {
  // The sign is split off first, so ThousandthsText is given only the magnitude: -1500 becomes "-"
  // and the text of 1500.
  return thousandths < 0 ? "-" + ThousandthsText(-thousandths) : ThousandthsText(thousandths);
}

// An empty text stands for a value that is not there; the html layout's Td then draws a dash in
// its cell.
std::string TenthsOrNothing(const Tenths& value) {
  return value ? TenthsText(*value) : std::string();
}

// Without the test of lines > 0 an empty diet would count as unknown (0 >= 0) and its total would
// be left blank.
bool NoLineKnows(const NutrientStanding& standing, int lines) {
  return lines > 0 && standing.amount.unknownLines >= lines;
}

}  // namespace

// To be called once a diet, in the report's order: first and last come from that order, and
// totals_ gathers what Finish turns into the sum and the mean.
void SummaryBuilder::Add(const DietReport& diet) {
  totals_.Add(diet);
  if (summary_.diets++ == 0) summary_.first = diet.name;
  summary_.last = diet.name;
  const TotalsAnalysis& a = diet.analysis;
  // One line that knows one table nutrient, in one diet, is enough to show those nutrients for the
  // whole report. A diet with no lines never turns them on (0 < 0 is false).
  for (size_t k = kFoodValueCount; k < kGoalNutrientCount; ++k)
    if (a.nutrients[k].amount.unknownLines < a.lines) summary_.nutrients = true;
  // The three sources' own kcal can come to more than the kcal column: with 2,100,000 against
  // 2,000,000 thousandths the stacked bar is 2,100 high, so the chart's scale must take the
  // greater.
  const int64_t three = a.energyOf[0] + a.energyOf[1] + a.energyOf[2];
  summary_.mostKcal = std::max({summary_.mostKcal, a.totals[0], three});
  for (size_t k = 0; k < 5; ++k)
    summary_.mostPercent[k] = std::max(summary_.mostPercent[k], a.percentOfTarget[k].value_or(0));
  summary_.longestName = std::max(summary_.longestName, Characters(diet.name));
}

// Works on a copy, so the builder keeps its state. The goals are needed only here, where the sum
// and the mean are set against them.
ReportSummary SummaryBuilder::Finish(const Goals& goals, ReportHeading heading) const {
  ReportSummary summary = summary_;
  summary.goals = goals;
  summary.heading = std::move(heading);
  summary.sum = totals_.Sum(goals);
  summary.mean = totals_.Mean(goals);
  return summary;
}

// The food values have ready labels; the others are built from name and unit, so a name
// "vitamin_c" in "mg" would give "VITAMIN C MG". The casts to unsigned char are needed since
// toupper is undefined for most negative values.
std::string NutrientLabel(size_t k) {
  if (k < kValueLabels.size()) return std::string(kValueLabels[k]);
  const GoalNutrient& nutrient = kGoalNutrients[k];
  std::string label;
  for (char c : nutrient.name)
    label += c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  label += ' ';
  for (char c : nutrient.unit)
    label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

bool Shown(size_t k, bool nutrients) {
  return k < kFoodValueCount || nutrients;
}

// The goals are read from the analysis, not from the report's goals, so the rows of a sum give the
// goals of all its days. A bound that is not set leaves its cell empty.
std::vector<ValueRow> GoalRows(const TotalsAnalysis& analysis) {
  std::vector<ValueRow> rows = {
      {"floor", {}}, {"ceiling", {}}, {"target", {}}, {"daily value", {}}};
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    const NutrientStanding& n = analysis.nutrients[k];
    if (n.goal.floor) rows[0].cells[k] = ThousandthsText(*n.goal.floor);
    if (n.goal.ceiling) rows[1].cells[k] = ThousandthsText(*n.goal.ceiling);
    if (n.goal.Set()) rows[2].cells[k] = ThousandthsText(n.goal.Reference());
    if (n.dailyValue > 0) rows[3].cells[k] = ThousandthsText(n.dailyValue);
  }
  return rows;
}

// The cells below are filled by row number, so this order and those numbers must change together.
// Readers find rows by name through RowNamed, except that the html table of lines takes the total
// as the first row.
std::vector<ValueRow> AnalysisRows(const TotalsAnalysis& analysis, bool nutrients) {
  std::vector<ValueRow> rows = {{"total", {}},       {"lines unknown", {}},
                                {"energy %", {}},    {"fibre g per 1000 kcal", {}},
                                {"% of target", {}}, {"% of daily value", {}},
                                {"remains", {}},     {"standing", {}}};
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    if (!Shown(k, nutrients)) continue;
    const NutrientStanding& n = analysis.nutrients[k];
    const bool partial = n.amount.unknownLines > 0;
    // A total that only some lines know is still given, with the count of unknown lines in the
    // next row; it is blank only where no line knows it.
    if (!NoLineKnows(n, analysis.lines)) rows[0].cells[k] = ThousandthsText(n.amount.total);
    if (partial) rows[1].cells[k] = std::to_string(n.amount.unknownLines);
    if (n.goal.Set()) {
      rows[4].cells[k] = TenthsOrNothing(n.percentOfTarget);
      // Left empty while a line is unknown, since that line could use up some of what seems to
      // remain. A total above the reference gives a negative number.
      if (!partial) rows[6].cells[k] = SignedThousandthsText(n.goal.Reference() - n.amount.total);
    }
    rows[5].cells[k] = TenthsOrNothing(n.percentOfDailyValue);
    rows[7].cells[k] = std::string(StandingWord(n.standing));
  }
  // The shares go under the columns of their own nutrients, 2 to 4, and the fibre ratio under
  // column 1; SplitCells reads them back from the same places.
  for (size_t k = 0; k < 3; ++k) rows[2].cells[k + 2] = TenthsOrNothing(analysis.energyShare[k]);
  rows[3].cells[1] = TenthsOrNothing(analysis.fibrePer1000Kcal);
  return rows;
}

// The name must be one of the rows', as the search's result is used without a test for the end.
// The reference is into `rows` and lasts no longer than it.
const ValueRow& RowNamed(const std::vector<ValueRow>& rows, std::string_view name) {
  return *std::find_if(rows.begin(), rows.end(), [&](const ValueRow& r) { return r.row == name; });
}

std::string QuantityText(const ReportLine& line) {
  return ThousandthsText(line.quantity);
}

// Table nutrients follow the food values, nutrient n at kFoodValueCount + n. Their texts stay
// empty when not asked for or when the line does not know them.
std::array<std::string, kGoalNutrientCount> ProductTexts(const ReportLine& line, bool nutrients) {
  std::array<std::string, kGoalNutrientCount> texts;
  for (size_t k = 0; k < kFoodValueCount; ++k) texts[k] = ThousandthsText(line.products[k]);
  if (nutrients)
    for (size_t n = 0; n < kNutrientCount; ++n)
      if (line.nutrients[n]) texts[kFoodValueCount + n] = ThousandthsText(*line.nutrients[n]);
  return texts;
}

std::string GoalText(const Goal& goal) {
  if (goal.floor && goal.ceiling)
    return ThousandthsText(*goal.floor) + " to " + ThousandthsText(*goal.ceiling);
  if (goal.floor) return "at least " + ThousandthsText(*goal.floor);
  if (goal.ceiling) return "at most " + ThousandthsText(*goal.ceiling);
  return "";
}

// The total holds only what the known lines give, so with unknown lines it is a lower bound.
std::string AmountText(const NutrientStanding& standing) {
  if (standing.amount.unknownLines == 0) return ThousandthsText(standing.amount.total);
  return "at least " + ThousandthsText(standing.amount.total);
}

// Under needs a floor and Over a ceiling, as each is read without a test. With a ceiling of 2,300
// and a total of 2,500 the excess is 200, and "at least" 200 if some lines are unknown.
std::string StandingText(const NutrientStanding& standing) {
  const int64_t total = standing.amount.total;
  switch (standing.standing) {
    case Standing::Under:
      return "under by " + ThousandthsText(*standing.goal.floor - total);
    case Standing::Over:
      return std::string(standing.amount.unknownLines > 0 ? "over by at least " : "over by ") +
             ThousandthsText(total - *standing.goal.ceiling);
    default:
      return std::string(StandingWord(standing.standing));
  }
}

std::string UnknownText(const NutrientStanding& standing, int lines) {
  if (standing.amount.unknownLines == 0) return "";
  return GroupedDigits(standing.amount.unknownLines) + " of " +
         Counted(lines, "line unknown", "lines unknown");
}

std::string SplitSentence(const TotalsAnalysis& analysis) {
  std::string text;
  // The first share answers for all three: they must be known or unknown together, since the loop
  // reads each without a test.
  if (!analysis.energyShare[0]) {
    text = "Energy split: " + std::string(kNoSplit) + ".";
  } else {
    text = "Energy split:";
    for (size_t k = 0; k < 3; ++k)
      text += std::string(k == 0 ? " " : ", ") + std::string(kShareLabels[k]) + " " +
              TenthsText(*analysis.energyShare[k]) + "%";
    text += " (" + std::string(kSplitNote) + ").";
  }
  // Told even when there is no split, but only for an amount above 0.
  if (analysis.otherEnergy > 0)
    text += " Other energy: " + ThousandthsText(analysis.otherEnergy) +
            " kcal beyond the three (alcohol, and the tables' own factors).";
  return text;
}

std::string FibreSentence(const TotalsAnalysis& analysis) {
  if (!analysis.fibrePer1000Kcal)
    return "Fibre per 1,000 kcal: " + std::string(kNoFibreRatio) + ".";
  return "Fibre: " + TenthsText(*analysis.fibrePer1000Kcal) + " g per 1,000 kcal.";
}

// A title that was given wins; otherwise a single diet is named, and several are counted and named
// from first to last.
std::string ReportTitle(const ReportSummary& summary) {
  if (!summary.heading.title.empty()) return summary.heading.title;
  if (summary.diets == 1) return "Diet report: " + summary.first;
  return "Diet report: " + Counted(summary.diets, "diet", "diets") + ", " + summary.first + " to " +
         summary.last;
}

// Counts the bytes that begin a UTF-8 character, leaving out continuation bytes (10xxxxxx): "é" is
// two bytes but counts as one.
size_t Characters(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string ShortenedText(std::string_view text, size_t characters) {
  if (Characters(text) <= characters) return std::string(text);
  size_t end = 0;
  // Stops at the first byte of the last character allowed, so no character is split and the
  // ellipsis takes its place: "banana" cut to 4 keeps "ban" and adds "…".
  for (size_t seen = 0; end < text.size(); ++end)
    if ((text[end] & 0xC0) != 0x80 && seen++ == characters - 1) break;
  return std::string(text.substr(0, end)) + "…";
}

// The diets are walked once for the summary before anything is laid out, because Begin already
// needs the totals, the longest name and the chart scales.
std::string LaidOut(ReportLayout& layout, const ReportPage& page) {
  SummaryBuilder builder;
  for (const DietReport& diet : page.report.diets) builder.Add(diet);
  const ReportSummary summary =
      builder.Finish(page.report.goals, {page.title, page.client, page.goals});
  std::string text;
  const Sink out = [&text](std::string_view piece) { text += piece; };
  layout.Begin(summary, out);
  if (summary.diets > 1)
    for (int pass = 0; pass < layout.OverviewPasses(); ++pass) {
      // Each pass takes all the diets in the same order and is then closed; the html layout counts
      // its columns by these calls and starts again from 0 at the close.
      for (const DietReport& diet : page.report.diets) layout.Overview(pass, diet, out);
      layout.EndOverviewPass(pass, out);
    }
  // Sources are matched to diets by position, so there must be one for each diet, in the same
  // order.
  for (size_t d = 0; d < page.report.diets.size(); ++d)
    layout.Section(page.report.diets[d], page.sources[d], out);
  layout.End(out);
  return text;
}

std::string ReportText(const ReportPage& page) {
  return LaidOut(*TextLayout(), page);
}
std::string ReportCsv(const ReportPage& page) {
  return LaidOut(*CsvLayout(), page);
}
// A new layout each time, so no summary or column count carries over; the temporary pointer keeps
// it alive until LaidOut has returned.
std::string ReportHtml(const ReportPage& page) {
  return LaidOut(*HtmlLayout(), page);
}

}  // namespace nutrimap::kit
