// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The quantity,description lines of a spreadsheet (a dish for recipe, a day for import-diet),
// each description looked up in the food file: quantity,description rows, an optional header
// row starting "quantity", and the rows export-diet writes (its header, its wider rows and its
// totals row), so a diet taken out comes back in. The first line that cannot be taken is told
// as "line N: reason".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "food/food_file.h"

namespace nutrimap::kit {

struct QuantityLine {
  int line = 0;          // in the CSV
  int64_t quantity = 0;  // thousandths of a portion, above 0
  std::string record;    // the food's 80 characters
};

struct QuantityLines {
  std::vector<QuantityLine> lines;
  std::optional<std::string> problem;
};

// Throws FoodFileError when the food file cannot be read.
QuantityLines ReadQuantityLines(std::string_view csv, FoodFile& file);

}  // namespace nutrimap::kit
