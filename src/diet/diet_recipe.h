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

namespace nutrimap {

// A record built from worked-out values, or why one value does not fit its column.
struct WorkedRecord {
  std::string record;
  std::optional<std::string> problem;
};

// The record of a description (stored as given, cut or padded to 56) whose values are
// numerators[k] / denominator, in the order of kFoodColumns.
WorkedRecord FoodRecordOfQuotients(std::string_view description,
                                   const std::array<int64_t, 5>& numerators, int64_t denominator);

// The food of one serving: totals (thousandths) divided by servings (thousandths, > 0).
WorkedRecord RecipeRecord(std::string_view description, const NutrientTotals& totals,
                          int64_t servings);

// The products of one ingredient: quantity (thousandths) times the food's record, as a diet
// line of that quantity contributes to the totals. Nothing for a quantity that does not fit
// a diet line's four columns.
std::optional<NutrientTotals> IngredientProducts(int64_t quantity, std::string_view record);

}  // namespace nutrimap
