// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A dish as one food: the totals of its ingredient lines (in thousandths, as the DIETFILE
// screen adds them up) divided by the number of servings, each value rounded half up to its
// column exactly as the import rounds, in integer arithmetic throughout. Pure: no files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diet/diet_totals.h"
#include "food/food_record.h"

namespace nutrimap {

// The food of one serving: totals (thousandths) divided by servings (thousandths, > 0).
WorkedRecord RecipeRecord(std::string_view description, const NutrientTotals& totals,
                          int64_t servings);

// The products of one ingredient: quantity (thousandths) times the food's record, as a diet
// line of that quantity contributes to the totals. Nothing for a quantity that does not fit
// a diet line's four columns.
std::optional<NutrientTotals> IngredientProducts(int64_t quantity, std::string_view record);

}  // namespace nutrimap
