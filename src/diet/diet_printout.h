// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F5 on the DIETFILE screen with a diet to print: the question on row 23, then the diet as
// one page of 64 lines on the printer: a title line with the name and the date, the
// quantities and descriptions of diet slots 0 to 19, and the five totals. Nothing in the
// diet changes. The caller draws the DIETFILE screen afterwards.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "diet/diet_list.h"
#include "platform/seams.h"

namespace nutrimap {

class Console;

inline constexpr int kDietPageLines = 64;

enum class PrintDietOutcome {
  Printed,
  NotPrinted,     // the user answered no
  PrinterFailed,  // the printer refused a line; the rest of the page was not sent
};

// The page as printed, one text per line without its line break. Totals are the five
// 6-character texts of energy, fibre, carbohydrate, fat and protein.
std::vector<std::string> DietPage(const DietState& diet, const std::array<std::string, 5>& totals,
                                  const Date& date);

// Asks, prints and reports a printer failure on row 23 with the alert. Leaves row 23 clear
// and the DIETFILE key bar drawn whole.
PrintDietOutcome PrintDiet(Console& console, Printer& printer, const Date& date,
                           const DietState& diet, const std::array<std::string, 5>& totals);

}  // namespace nutrimap
