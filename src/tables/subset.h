// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A food as a table of another source gives it (SourceFood: its number, description, values
// per 100 g and household measures), and the reading of data/usda_sr28_subset.tsv, the fields
// of USDA SR28 that tools/extract_usda_subset.py takes out of full.json: one food a line, its
// NDB number, description, values per 100 g and up to two household measures, then the
// nutrients of the nutrient table (food/nutrients.h) per 100 g, each in a column named by its
// key; a subset without them (or with some) leaves the others unknown.
//
// data/usda_sr21_measures.tsv, which tools/extract_sr21_measures.py takes out of SR21's
// WEIGHT.txt, holds the household measures USDA weighed that SR28's two leave out (a medium
// banana, a slice of cheddar): one a line, the NDB number, the grams and the measure.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "food/nutrient_table.h"

namespace nutrimap::tables {

struct Measure {
  std::optional<double> grams;
  std::string text;
};

struct SourceFood {
  std::string ndb;  // USDA's NDB number, or the product's code in other tables
  std::string description;
  std::array<std::optional<double>, 5> per100;  // in the order of kFoodColumns
  std::vector<Measure> measures;                // in the table's order
  NutrientValues nutrients{};                   // per 100 g; unknown where the table is silent
};

// The group a USDA food counts in: the first two digits of its NDB number, the later numbers
// 23, 27 and 28 counting with 13, 06 and 18, which they extend.
std::string UsdaGroupOf(std::string_view ndb);

// A subset that cannot be read: the line and what is wrong with it.
struct SubsetError {
  std::string message;
};

// The foods of the subset's text, in its order. Throws SubsetError.
std::vector<SourceFood> ReadSubset(std::string_view text);

// The foods with the measures of a measures text added after their own, in its order; a
// number no food has is passed over. Throws SubsetError.
void AddMeasures(std::vector<SourceFood>& foods, std::string_view text);

}  // namespace nutrimap::tables
