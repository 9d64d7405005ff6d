// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The diet's totals: for the lines the DIETFILE screen shows, the quantity times each of the
// five per-portion values of the food, summed exactly in thousandths of a unit, and the
// six-character texts the totals line and the printout show. Pure: no screen, no files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/thousandths.h"

namespace nutrimap {

// Energy (kcal), fibre, carbohydrate, fat and protein (g), in thousandths. 64 bits hold any
// diet of 9999-portion lines of 999-unit foods many times over.
using NutrientTotals = std::array<int64_t, 5>;
using NutrientTexts = std::array<std::string, 5>;

// One 84-character diet line's contribution: the quantity (columns 1-4) times each food
// value, rounded to the nearest thousandth.
NutrientTotals ProductsOfLine(std::string_view line);

// Adds one 84-character diet line: quantity (columns 1-4) times each food value, rounded to
// the nearest thousandth. A blank line or a quantity of 0 adds nothing.
void AddLineToTotals(NutrientTotals& totals, std::string_view line);

// A total as its 6-character text: plain decimal (1234.5, .25, 0) right-aligned, cut to its
// first 6 characters when longer (12345.678 shows as "12345.").
std::string TotalText(int64_t thousandths);
NutrientTexts TotalsTextOf(const NutrientTotals& totals);

}  // namespace nutrimap
