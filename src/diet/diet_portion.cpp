/*
 * Works out a food record for another weight of the same food: the weight is read from the
 * record's description, a new description is put together and the five values are scaled in
 * integers, with any obstacle told in the result's problem instead.
 */
#include "diet/diet_portion.h"

#include <array>

#include "diet/diet_export.h"
#include "food/food_record.h"
#include "food/thousandths.h"

namespace nutrimap {

std::string GramsText(int64_t grams) {
  return ThousandthsText(grams);
}

WorkedRecord RecordAtWeight(std::string_view record, int64_t grams, std::string_view label) {
  WorkedRecord out;
  const std::optional<Portion> portion = PortionOf(DescriptionOf(record));
  if (!portion) {
    out.problem = "its description carries no weight in grams, such as (1 CUP, 125G)";
    return out;
  }
  // Nothing to rename or scale, so the record goes back exactly as it came.
  if (grams == portion->grams && label.empty()) {
    out.record = record;
    return out;
  }
  std::string description = portion->food.empty() ? "(" : portion->food + " (";
  if (!label.empty()) description += std::string(label) + ", ";
  description += GramsText(grams) + "G)";
  // Too long a description is refused, not cut, because the weight stands at its end and would be
  // lost.
  if (description.size() > static_cast<size_t>(kDescriptionLength)) {
    out.problem = "\"" + description + "\" is longer than " + std::to_string(kDescriptionLength) +
                  " characters";
    return out;
  }
  if (grams == portion->grams) {
    // The same weight: the values as they stand, even ones typed with more decimals than
    // the import would keep.
    out.record =
        BuildFoodRecord(description, {std::string(FieldOf(record, FoodColumn::Energy)),
                                      std::string(FieldOf(record, FoodColumn::Fibre)),
                                      std::string(FieldOf(record, FoodColumn::Carbohydrate)),
                                      std::string(FieldOf(record, FoodColumn::Fat)),
                                      std::string(FieldOf(record, FoodColumn::Protein))});
    return out;
  }
  // value x grams / weight, both weights in thousandths.
  std::array<int64_t, 5> numerators{};
  for (size_t k = 0; k < kFoodColumns.size(); ++k)
    numerators[k] = ReadThousandths(FieldOf(record, kFoodColumns[k])) * grams;
  // 200 kcal in 125G taken to 50G: 200000 x 50000 over 1000 x 125000 is 80; the 1000 takes out the
  // value's own thousandths.
  return FoodRecordOfQuotients(description, numerators, 1000 * portion->grams);
}

}  // namespace nutrimap
