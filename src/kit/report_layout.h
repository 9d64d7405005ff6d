// The three layouts of `nutrimap-kit report`: a table for the terminal, a csv of the same
// numbers, and one self-contained HTML page. They only lay out a Report (diet/diet_report.h),
// whose numbers are worked out there once; the rows every layout shows and the words they
// share are here, so the three can never name or choose them differently.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "diet/diet_report.h"

namespace nutrimap::kit {

// Where a diet of the report came from, as the heading names it.
struct DietSource {
  std::string file;   // the diet file as given
  std::string saved;  // the date it was last written, yyyy-mm-dd
  std::string foods;  // the food file beside it, which NUTRIMAP works on there
};

struct ReportPage {
  const Report& report;
  std::vector<DietSource> sources;  // one a diet, in the report's order
  std::string goals;                // where the targets come from
};

// The labels of the five values in the text and html tables, in the order of NutrientTotals.
inline constexpr std::array<std::string_view, 5> kValueLabels = {"KCAL", "FIBRE G", "CARB G",
                                                                 "FAT G", "PROTEIN G"};
inline constexpr std::array<std::string_view, 3> kShareLabels = {"carbohydrate", "fat", "protein"};
inline constexpr std::string_view kSplitNote =
    "shares of the energy that carbohydrate, fat and protein give at 4, 9 and 4 kcal a gram";
inline constexpr std::string_view kNoSplit = "cannot be computed: no carbohydrate, fat or protein";
inline constexpr std::string_view kNoFibreRatio = "cannot be computed: no energy";
inline constexpr std::string_view kDailyValuesGoals =
    "the Daily Values of US food labels for a 2,000 kcal diet (2016)";

// One row of numbers about a set of totals: its name, as the csv's `row` column gives it,
// and a text a value, empty where the row has nothing for that value.
struct ValueRow {
  std::string_view row;
  std::array<std::string, 5> cells;
};

inline constexpr std::string_view kTargetRow = "target";

// Total, energy %, fibre g per 1000 kcal, target, % of target and remains, in that order;
// a share or ratio that cannot be computed is an empty cell.
std::vector<ValueRow> AnalysisRows(const TotalsAnalysis& analysis);

// The rows of one line: its quantity and its five products.
std::string QuantityText(const ReportLine& line);
std::array<std::string, 5> ProductTexts(const ReportLine& line);

// The sentence a layout writes about the energy split and fibre.
std::string SplitSentence(const TotalsAnalysis& analysis);
std::string FibreSentence(const TotalsAnalysis& analysis);

// The report's title: the diet's name, or how many diets and the first and last.
std::string ReportTitle(const Report& report);

std::string ReportText(const ReportPage& page);
std::string ReportCsv(const ReportPage& page);
std::string ReportHtml(const ReportPage& page);

}  // namespace nutrimap::kit
