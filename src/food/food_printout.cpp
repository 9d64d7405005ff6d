// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_printout.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_text.h"
#include "food/food_file.h"
#include "food/food_file_endings.h"
#include "food/food_heading.h"
#include "food/food_record.h"
#include "platform/seams.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// No printed line here is longer than 80, so a width of 133 never breaks one.
constexpr int kPrinterWidth = 133;
const std::string kRule(80, '-');

// A number as the screen and the printer show it: a space, the digits, a space.
std::string SpacedNumber(long n) {
  return " " + std::to_string(n) + " ";
}

// Asks a question written at (23, column) with the answer field at answerColumn, preset to
// "Y", and leaves row 23 blank.
std::string Ask(Console& console, int column, const std::string& question, int answerColumn) {
  console.UsePrompt();
  console.WriteAt(23, column, question);
  std::string answer = "Y";
  AskYesNo(console, 23, answerColumn, answer);
  ClearRow23(console);
  return answer;
}

// Before each page while pausing: true to print it. A field emptied with Del and left with
// Enter answers neither, so the question beeps and comes again.
bool ContinueWithPage(Console& console) {
  for (;;) {
    ClearRow23(console);
    console.EmptyKeyboard();
    const std::string answer = Ask(console, 25, " CONTINUE ? (Y/N) ", 44);
    if (answer == "Y") return true;
    if (answer == "N") return false;
    console.Beep();
  }
}

// Line l (1 to 66) of a page, into `line`: the title, two empty lines, the heading over the
// record's columns, a rule, the page's records (`foods`, up to 51 of them, 80 bytes each; a
// line past them is empty), a rule, and empty lines to the end. Assigned, not made anew, so
// the page's lines keep their room from one page to the next.
void PageLine(std::string_view foods, long page, const Date& date, int l, std::string& line) {
  constexpr int kFirstFoodLine = 6;
  constexpr int kLastFoodLine = kFirstFoodLine + kFoodsPerPage - 1;
  const size_t at = static_cast<size_t>(l - kFirstFoodLine) * size_t{kRecordLength};
  if (l == 1)
    line = "NUTRIMAP FOODLIST PRINTOUT" + std::string(19, ' ') + DateText(date) +
           "       PAGE NO:" + SpacedNumber(page);
  else if (l == 4)
    line.assign("Food Type" + std::string(48, ' ') + "Cal Fibr Carb  Fat Prot");
  else if (l == kFirstFoodLine - 1 || l == kLastFoodLine + 1)
    line.assign(kRule);
  else if (l < kFirstFoodLine || l > kLastFoodLine || at >= foods.size())
    line.clear();
  else
    line.assign(foods.substr(at, size_t{kRecordLength}));
}

// The page's foods are read in one go, and the page goes to the printer at once; `lines`
// holds the page's lines, kept from page to page.
bool PrintPage(Printer& printer, FoodFile& file, long first, long page, const Date& date,
               std::vector<std::string>& lines) {
  const std::string foods =
      file.ReadFoodRecords(first, std::min<long>(kFoodsPerPage, file.EndMarkerRecord - first));
  lines.resize(kPageLines);
  for (int l = 1; l <= kPageLines; ++l)
    PageLine(foods, page, date, l, lines[static_cast<size_t>(l - 1)]);
  return printer.PrintPage(lines);
}

}  // namespace

FoodPrintout PrintFoodList(Console& console, FoodFile& file, Printer& printer, Clock& clock) {
  KeepKeyCell(console, 5);
  ClearRow23(console);
  const long foods = file.EndMarkerRecord - 1;
  const std::string go =
      Ask(console, 19, " READY TO PRINTOUT " + SpacedNumber(foods) + " FOODS ? (Y/N) ", 60);
  if (go != "Y") {
    DrawFoodKeyBar(console);
    return FoodPrintout::Declined;
  }
  console.EmptyKeyboard();
  VerifyMarkerSum(console, file);
  // Refused before the next question: no answer could make the printout go out.
  const PrintoutJob job(printer);
  if (!job.Refusal().empty()) {
    ReportPrintoutFailure(console, job.Refusal());
    DrawFoodKeyBar(console);
    return FoodPrintout::PrinterFailed;
  }
  const bool pause = Ask(console, 19, " PAUSE BETWEEN PAGES ? (Y/N) ", 47) == "Y";

  FoodPrintout outcome = FoodPrintout::Printed;
  std::vector<std::string> lines;
  for (long first = 1, page = 1;; first += kFoodsPerPage, ++page) {
    printer.SetWidth(kPrinterWidth);
    if (pause && !ContinueWithPage(console)) {
      outcome = FoodPrintout::Stopped;
      break;
    }
    if (!PrintPage(printer, file, first, page, clock.Today(), lines)) {
      ReportPrintoutFailure(console, PrintoutFailure(printer.FailureReason()));
      outcome = FoodPrintout::PrinterFailed;
      break;
    }
    ClearRow22(console);
    ClearRow23(console);
    const long next = first + kFoodsPerPage;
    if (next >= file.EndMarkerRecord || next >= kFirstUnprintedRecord) break;
  }
  DrawFoodKeyBar(console);
  return outcome;
}

}  // namespace nutrimap
