// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_recipe.h"

#include "base/number_text.h"
#include "diet/diet_export.h"
#include "diet/diet_line.h"
#include "food/food_record.h"

namespace nutrimap {

WorkedRecord RecipeRecord(std::string_view description, const NutrientTotals& totals,
                          int64_t servings) {
  // totals / 1000 units shared among servings / 1000: the thousandths cancel out.
  return FoodRecordOfQuotients(description, totals, servings);
}

std::optional<NutrientTotals> IngredientProducts(int64_t quantity, std::string_view record) {
  // The quantity as a diet line holds it: four columns, normalised.
  const std::string text = NormalisedNumberText(ThousandthsText(quantity), kQuantityWidth);
  if (ReadThousandths(text) != quantity) return std::nullopt;
  return ProductsOfLine(DietLine::Of(text, record));
}

}  // namespace nutrimap
