// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// An Open Food Facts export: tab-separated text, a header line naming the columns, one
// product a line. A product's values become those of a USDA food per 100 g:
//  - carbohydrate as USDA gives it, "by difference", fibre included: Open Food Facts gives
//    available carbohydrate (carbohydrates_100g, fibre not included, as food labels in
//    Europe do), so its fibre is added to it;
//  - energy in kcal: energy-kcal_100g, or where that is missing the energy in kJ
//    (energy-kj_100g, else energy_100g, which the export gives in kJ) divided by 4.184;
//  - fibre, fat and protein as given (fiber_100g, fat_100g, proteins_100g).
// The nutrients of the nutrient table come from their per-100 g columns (sodium_100g,
// vitamin-b12_100g, ...: kOffNutrientColumns), which the export gives in grams; the sodium
// of a product that gives only its salt is the salt times 400 mg a gram.
// Its household measure is the serving (serving_quantity grams, named by serving_size up
// to its bracket: "1 bar (40 g)" is 1 bar; a serving named only by its weight is 1 serving).
// A product without a name or without any of the five values is left out.
#pragma once

#include <string_view>
#include <vector>

#include "tables/sr_table.h"
#include "tables/subset.h"

namespace nutrimap::tables {

struct OffTable {
  std::vector<SourceFood> foods;
  size_t leftOut = 0;  // products without a name or without values
};

// The products of the export's text. Throws TableError when the header lacks product_name,
// and for a damaged row (fewer columns than the header, a value in a form the export does
// not write, the file ending inside a row), which with skip is left out and counted instead.
OffTable ReadOffTable(std::string_view text, BadLines* skip = nullptr);

}  // namespace nutrimap::tables
