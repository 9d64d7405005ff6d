// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a nutrient table: the reader either calls it unreadable, holding no row, or
// gives rows of which each has a description, no value below 0, a line after the header and
// a line of its own; every problem names a line. A table written from the rows read reads
// back as the same rows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "food/nutrient_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const nutrimap::NutrientTable table = nutrimap::NutrientTable::FromText(text);
  for (const nutrimap::NutrientProblem& problem : table.Problems())
    if (problem.line < 1 || problem.reason.empty()) std::abort();
  if (!table.Unreadable().empty()) {
    if (!table.Rows().empty()) std::abort();
    return 0;
  }
  long last = 1;
  for (const nutrimap::NutrientRow& row : table.Rows()) {
    if (row.description.empty() || row.line <= last || table.Find(row.description) != &row)
      std::abort();
    last = row.line;
    for (const auto& value : row.values)
      if (value && *value < 0) std::abort();
  }
  const nutrimap::NutrientTable again =
      nutrimap::NutrientTable::FromText(nutrimap::NutrientTableText(table.Rows()));
  if (again.Rows().size() != table.Rows().size()) std::abort();
  for (size_t r = 0; r < table.Rows().size(); ++r)
    if (nutrimap::NutrientRowLine(again.Rows()[r]) != nutrimap::NutrientRowLine(table.Rows()[r]))
      std::abort();
  return 0;
}
