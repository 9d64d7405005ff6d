// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_printout.h"

#include "base/date_text.h"
#include "diet/diet_screen.h"
#include "platform/seams.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

constexpr int kPrintedSlots = 20;

// Here a diet is un-named while its name starts with three spaces, as the 10 spaces of a
// new diet do; a name shorter than three characters is read as padded with spaces.
bool Unnamed(const DietState& diet) {
  // The three spaces added keep the comparison right for short names: an empty name gives three
  // spaces and is un-named, "A" gives "A  " and is named.
  return (diet.DietName + "   ").compare(0, 3, "   ") == 0;
}

// Columns first to first + width - 1 of a diet line, padded should the line be short.
std::string LineColumns(const std::string& line, size_t first, size_t width) {
  // first counts from 1. Without the test, substr would throw for a line that ends well before
  // that column.
  std::string part = first <= line.size() ? line.substr(first - 1, width) : std::string();
  part.resize(width, ' ');
  return part;
}

std::string QuestionText(const DietState& diet) {
  if (Unnamed(diet)) return "   READY TO PRINTOUT UN-NAMED DIETFILE";
  return " READY TO PRINTOUT DIETFILE NAMED: " + diet.DietName;
}

std::string StatusText(const DietState& diet) {
  if (Unnamed(diet)) return "UN-NAMED DIETFILE";
  return "DIETFILE NAME :  " + diet.DietName;
}

}  // namespace

std::vector<std::string> DietPage(const DietState& diet, const std::array<std::string, 5>& totals,
                                  const Date& date) {
  const std::string rule(80, '-');
  std::vector<std::string> page;
  page.reserve(kDietPageLines);
  page.push_back((Unnamed(diet) ? " PRINTOUT UN-NAMED DIETFILE " : " PRINTOUT OF DIETFILE NAMED ") +
                 diet.DietName + std::string(26, ' ') + DateText(date));
  page.insert(page.end(), 2, "");
  page.push_back("  Quantity     Food type");
  page.push_back(rule);
  // Blank slots are printed too, so the rule and the totals stand at the same height on every page
  // however short the diet is.
  for (int slot = 0; slot < kPrintedSlots; ++slot) {
    const std::string& line = diet.DietList[static_cast<size_t>(slot)];
    page.push_back("   " + LineColumns(line, 1, 4) + std::string(8, ' ') +
                   LineColumns(line, 5, 56));
  }
  page.push_back(rule);
  page.push_back("");
  page.push_back(" TOTALS:     ENERGY=" + totals[0] + " kcal     DIETARY FIBRE=" + totals[1] +
                 " gm");
  page.push_back("");
  page.push_back("             CARBOHYDRATE=" + totals[2] + " gm     TOTAL FAT=" + totals[3] +
                 " gm   PROTEIN=" + totals[4] + " gm");
  // The text above takes 30 lines (5 of heading, 20 slots, 5 to the last totals line); the resize
  // adds 34 empty ones to fill the page.
  page.resize(kDietPageLines);
  return page;
}

PrintDietOutcome PrintDiet(Console& console, Printer& printer, const Date& date,
                           const DietState& diet, const std::array<std::string, 5>& totals) {
  const std::string question = QuestionText(diet);
  console.UsePrompt();
  console.WriteAt(23, 13, question + " (Y/N) ? ");
  std::string answer = "Y";
  // The field moves with the question: n characters from column 13 and the nine of " (Y/N) ? " end
  // at column n + 21, and the field starts at n + 25.
  AskYesNo(console, 23, 25 + static_cast<int>(question.size()), answer);
  ClearRow23(console);
  // Only a capital "Y" prints; any other answer counts as no.
  if (answer != "Y") {
    DrawDietKeyBar(console);
    return PrintDietOutcome::NotPrinted;
  }

  console.UseNormal();
  console.WriteAt(23, 11, " PLEASE WAIT " + StatusText(diet) + " BEING PRINTED OUT ");
  // Shown before the printer is used, so the user sees the message while the page is being sent.
  console.Show();
  const PrintoutJob job(printer);
  // A job that was refused sends nothing, as PrintPage is then not called.
  const bool printed = job.Refusal().empty() && printer.PrintPage(DietPage(diet, totals, date));
  ClearRow23(console);
  // Row 23 is already clear of the wait message here. A refusal brings its own text; otherwise the
  // reason is asked of the printer.
  if (!printed)
    ReportPrintoutFailure(
        console, job.Refusal().empty() ? PrintoutFailure(printer.FailureReason()) : job.Refusal());
  DrawDietKeyBar(console);
  return printed ? PrintDietOutcome::Printed : PrintDietOutcome::PrinterFailed;
}

}  // namespace nutrimap
