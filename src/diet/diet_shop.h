// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The shopping list of a set of diets (a week, the meals of a day): for each food of the lines
// the DIETFILE screen shows, its portions summed over the diets and, where its description
// carries the portion's weight, the same in grams; sorted by the description, the foods
// without a weight apart. Pure: diets in, numbers out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nutrimap {

struct DietState;

struct ShoppingItem {
  std::string description;       // the 56 columns, code page 437, trailing spaces dropped
  int64_t portions = 0;          // thousandths
  std::optional<int64_t> grams;  // thousandths; nothing when the portion gives no weight
};

struct ShoppingList {
  std::vector<ShoppingItem> weighed;     // by description
  std::vector<ShoppingItem> weightless;  // by description
};

ShoppingList ShoppingListOf(const std::vector<DietState>& diets);

}  // namespace nutrimap
