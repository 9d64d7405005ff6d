#include "diet/diet_recipe.h"

#include "diet/diet_export.h"
#include "food/food_record.h"
#include "ui/number_text.h"

namespace nutrimap {

namespace {
constexpr std::array<const char*, 5> kColumnNames = {"kcal", "fibre", "carbohydrate", "fat",
                                                     "protein"};
}  // namespace

WorkedRecord FoodRecordOfQuotients(std::string_view description,
                                   const std::array<int64_t, 5>& numerators, int64_t denominator) {
  WorkedRecord out;
  std::array<std::string, 5> texts;
  for (size_t k = 0; k < kFoodColumns.size(); ++k) {
    const auto text = ColumnTextForQuotient(numerators[k], denominator, kFoodColumns[k]);
    if (!text) {
      const bool energy = kFoodColumns[k] == FoodColumn::Energy;
      out.problem = std::string(kColumnNames[k]) + " " +
                    ThousandthsText(numerators[k] / denominator * 1000 +
                                    numerators[k] % denominator * 1000 / denominator) +
                    " does not fit its column (" + (energy ? "999" : "9999") + " at most)";
      return out;
    }
    texts[k] = *text;
  }
  out.record = BuildFoodRecord(description, texts);
  return out;
}

WorkedRecord RecipeRecord(std::string_view description, const NutrientTotals& totals,
                          int64_t servings) {
  // totals / 1000 units shared among servings / 1000: the thousandths cancel out.
  return FoodRecordOfQuotients(description, totals, servings);
}

std::optional<NutrientTotals> IngredientProducts(int64_t quantity, std::string_view record) {
  // The quantity as a diet line holds it: four columns, normalised.
  const std::string text = NormalisedNumberText(ThousandthsText(quantity), 4);
  if (ReadThousandths(text) != quantity) return std::nullopt;
  return ProductsOfLine(text + std::string(record));
}

}  // namespace nutrimap
