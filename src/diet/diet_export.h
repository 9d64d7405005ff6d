// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Taking a diet out as CSV: a header, one row for each line the DIETFILE screen shows
// (quantity, description, the five values per portion, and the five times the quantity),
// then a row of totals equal to the thousandth to those behind the screen's totals line.
// Quoting and line ends as in food_export. Pure: the diet in, text out.
// A diet file's bytes are read by diet_file's rule and a line's numbers by the totals'.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/thousandths.h"
#include "diet/diet_totals.h"

namespace nutrimap {

struct DietState;

inline constexpr std::string_view kDietCsvHeader =
    "quantity,description,kcal,fibre,carbohydrate,fat,protein,"
    "total kcal,total fibre,total carbohydrate,total fat,total protein";

// Energy (kcal), fibre, carbohydrate, fat and protein (g), in thousandths.
using LineProducts = NutrientTotals;

struct DietExport {
  std::string csv;
  int lines = 0;  // rows of diet lines, the totals row aside
  LineProducts totals{};
};

// The header, a row for every line of slots 0 up to the first whose quantity is blank (a
// wholly blank one gives no row), never past slot 19, and the totals row.
DietExport DietCsv(const DietState& diet);

}  // namespace nutrimap
