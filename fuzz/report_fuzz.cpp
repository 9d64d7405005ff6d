// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a diet file, reported in all three layouts: the report's totals are those
// of the DIETFILE screen for the same bytes, and no line of the text is wider than 80.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_report.h"
#include "diet/diet_totals.h"
#include "kit/report_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  nutrimap::DietState diet;
  nutrimap::PutDietFileBytes(diet, bytes);
  nutrimap::NutrientTotals screen{};
  for (int slot = 0; slot < nutrimap::ShownLineCount(diet); ++slot)
    nutrimap::AddLineToTotals(screen, diet.DietList[slot]);
  const nutrimap::Goals goals = nutrimap::DailyValueGoals();
  std::vector<nutrimap::DietReport> diets = {nutrimap::ReportOfDiet("FUZZ", diet, goals),
                                             nutrimap::ReportOfDiet("AGAIN", diet, goals)};
  if (diets[0].analysis.totals != screen) std::abort();
  const nutrimap::Report report = nutrimap::BuildReport(std::move(diets), goals);
  if (report.mean.totals != screen) std::abort();
  const nutrimap::kit::ReportPage page{
      report,
      {{"F.DIE", "2026-01-01", "NUTRDB", ""}, {"A.DIE", "2026-01-01", "NUTRDB", ""}},
      "goals",
      "",
      ""};
  const std::string text = nutrimap::kit::ReportText(page);
  size_t cells = 0;
  for (char c : text) {
    if (c == '\n')
      cells = 0;
    else if ((c & 0xC0) != 0x80 && ++cells > 80)
      std::abort();
  }
  nutrimap::kit::ReportCsv(page);
  nutrimap::kit::ReportHtml(page);
  return 0;
}
