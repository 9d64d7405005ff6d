// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The foods of a food file richest (or poorest) in one nutrient of its nutrient table: per
// portion, per 100 g where the description carries the portion's weight ("(1 CUP, 198G)"),
// or per 100 kcal of the food's energy. A food counts only where its value is known, its
// weight or energy gives the measure (a food of 0 kcal has no value per 100 kcal), and its
// row is its own (no other food shares its description). The file is read in blocks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nutrimap {

class FoodFile;
class NutrientTable;

enum class RankPer { Portion, HundredGrams, HundredKcal };

struct RankedFood {
  long number = 0;  // the record number, from 1
  std::string record;
  double value = 0;  // in the nutrient's unit, per the measure asked for
};

struct Ranking {
  std::vector<RankedFood> foods;  // the first `top`, best first
  long considered = 0;            // the foods looked at (those holding the words)
  long unknown = 0;               // without a value of the nutrient (or a row of their own)
  long unmeasured = 0;            // without the weight or the energy the measure needs
};

struct RankRequest {
  size_t nutrient = 0;  // an index of kNutrients
  RankPer per = RankPer::Portion;
  size_t top = 20;
  bool least = false;              // the poorest first
  std::vector<std::string> words;  // only foods holding them all (as find takes them)
};

// Ties go to the lower record number. Throws what reading the file throws.
Ranking RankFoods(FoodFile& file, const NutrientTable& table, const RankRequest& request);

}  // namespace nutrimap
