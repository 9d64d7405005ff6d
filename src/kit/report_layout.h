// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The three layouts of `nutrimap-kit report`: a table for the terminal, a csv of the same
// numbers, and one self-contained HTML page. They only lay out the numbers of
// diet/diet_report.h, worked out there once; the rows every layout shows and the words they
// share are here, so the three can never name or choose them differently.
//
// A layout is written as it is made, a diet at a time, so a report of any number of diets
// holds one diet and a few sums in memory: it is told first what is known of all the diets
// (ReportSummary: their number, sum, mean and the scales their charts share), then, for
// several diets, is given each diet once for every pass of its overview, then each diet
// again for its own section.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diet/diet_report.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {

// Where a diet of the report came from, as its section names it.
struct DietSource {
  std::string file;       // the diet file as given
  std::string saved;      // the date it was last written, yyyy-mm-dd
  std::string foods;      // the food file beside it, which NUTRIMAP works on there
  std::string nutrients;  // the nutrient table beside that; empty where there is none
};

// What the heading says.
struct ReportHeading {
  std::string title;   // --title; empty: "Diet report: " and the diets
  std::string client;  // --for; empty: none
  std::string goals;   // where the goals come from
};

// What the layouts know of all the diets before the first is laid out.
struct ReportSummary {
  Goals goals;
  ReportHeading heading;
  size_t diets = 0;
  std::string first, last;  // the first and last diet's names
  TotalsAnalysis sum, mean;
  bool nutrients = false;                // some line of some diet knows a nutrient of the table
  int64_t mostKcal = 0;                  // the highest energy column of a diet, thousandths
  std::array<int64_t, 5> mostPercent{};  // each value's highest % of target over the diets
  size_t longestName = 0;                // characters of the longest diet name
};

// The summary of these diets, as the command works it out in its first pass.
class SummaryBuilder {
 public:
  void Add(const DietReport& diet);
  ReportSummary Finish(const Goals& goals, ReportHeading heading) const;

 private:
  ReportTotals totals_;
  ReportSummary summary_;
};

class ReportLayout {
 public:
  virtual ~ReportLayout() = default;
  // How many times the diets go through Overview when there are several.
  virtual int OverviewPasses() const = 0;
  virtual void Begin(const ReportSummary& summary, const Sink& out) = 0;
  virtual void Overview(int pass, const DietReport& diet, const Sink& out) = 0;
  virtual void EndOverviewPass(int pass, const Sink& out) = 0;
  virtual void Section(const DietReport& diet, const DietSource& source, const Sink& out) = 0;
  virtual void End(const Sink& out) = 0;
};

std::unique_ptr<ReportLayout> TextLayout();
std::unique_ptr<ReportLayout> CsvLayout();
std::unique_ptr<ReportLayout> HtmlLayout();

// A whole report laid out into one text, for reports already in memory.
struct ReportPage {
  const Report& report;
  std::vector<DietSource> sources;  // one a diet, in the report's order
  std::string goals;                // where the targets come from
  std::string title = {};
  std::string client = {};
};
std::string ReportText(const ReportPage& page);
std::string ReportCsv(const ReportPage& page);
std::string ReportHtml(const ReportPage& page);
std::string LaidOut(ReportLayout& layout, const ReportPage& page);

// The labels of the five values in the text and html tables, in the order of NutrientTotals.
inline constexpr std::array<std::string_view, 5> kValueLabels = {"KCAL", "FIBRE G", "CARB G",
                                                                 "FAT G", "PROTEIN G"};
inline constexpr std::array<std::string_view, 3> kShareLabels = {"carbohydrate", "fat", "protein"};
inline constexpr std::string_view kOtherEnergy = "other";
inline constexpr std::string_view kSplitNote =
    "shares of the energy that carbohydrate, fat and protein give at 4, 9 and 4 kcal a gram";
inline constexpr std::string_view kNoSplit = "cannot be computed: no carbohydrate, fat or protein";
inline constexpr std::string_view kNoFibreRatio = "cannot be computed: no energy";
inline constexpr std::string_view kDailyValuesGoals =
    "the Daily Values of US food labels (21 CFR 101.9, adults and children of 4 and over) for "
    "a 2,000 kcal diet";
inline constexpr std::string_view kEnergyScaledNote =
    "the Daily Values of fibre, carbohydrate, fat, saturated fat and protein rest on energy "
    "and are scaled to the kcal goal; the others do not";

// A nutrient's label in the tables: KCAL, FIBRE G, ..., SODIUM MG, VITAMIN B12 MCG.
std::string NutrientLabel(size_t k);

// One row of numbers about a set of totals: its name, as the csv's `row` column gives it,
// and a text a nutrient (kGoalNutrients' order), empty where the row has nothing for it.
struct ValueRow {
  std::string_view row;
  std::array<std::string, kGoalNutrientCount> cells;
};

// The rows of the goals: floor, ceiling, target, daily value (for one day, or for `days`).
std::vector<ValueRow> GoalRows(const TotalsAnalysis& analysis);
// Total, lines unknown, energy %, fibre g per 1000 kcal, % of target, % of daily value,
// remains and standing, in that order; the nutrients of the table only when `nutrients`.
std::vector<ValueRow> AnalysisRows(const TotalsAnalysis& analysis, bool nutrients);
const ValueRow& RowNamed(const std::vector<ValueRow>& rows, std::string_view name);

// The rows of one line: its quantity and its products (the table's nutrients when asked).
std::string QuantityText(const ReportLine& line);
std::array<std::string, kGoalNutrientCount> ProductTexts(const ReportLine& line, bool nutrients);

// A goal in words: "at least 28", "at most 2300", "1800 to 2200", "" for none.
std::string GoalText(const Goal& goal);
// A total as a layout writes it: the number; for a partial one, "at least" and the number;
// "unknown" when no line knows it.
std::string AmountText(const NutrientStanding& standing);
// Where it stands, with how far where it falls short: "met", "within", "under by 4.4",
// "over by 120", "unsure", "" without a goal.
std::string StandingText(const NutrientStanding& standing);
// "2 of 9 lines unknown", "" when every line knows it.
std::string UnknownText(const NutrientStanding& standing, int lines);
// Whether a layout shows the nutrient: the five always, the rest when the diets have them.
bool Shown(size_t k, bool nutrients);

// The sentence a layout writes about the energy split, the energy beyond it, and fibre.
std::string SplitSentence(const TotalsAnalysis& analysis);
std::string FibreSentence(const TotalsAnalysis& analysis);

// The report's title: --title, or the diet's name, or how many diets and the first and last.
std::string ReportTitle(const ReportSummary& summary);

// The first `characters` characters of a UTF-8 text, never cutting one; "…" in place of
// what is left out.
std::string ShortenedText(std::string_view text, size_t characters);
// Characters, not bytes.
size_t Characters(std::string_view text);

}  // namespace nutrimap::kit
