// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_portion.h"

#include <array>

#include "base/char_sets.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "food/food_record.h"

namespace nutrimap {

namespace {

// "125G" or "14.2G": the weight in thousandths.
std::optional<int64_t> WeightOf(std::string_view text) {
  // The size test comes first because front and back need a character to read. The first character
  // must be a digit, so ".5G" is no weight while "0.5G" is.
  if (text.size() < 2 || text.back() != 'G' || !IsDigit(text.front())) return std::nullopt;
  text.remove_suffix(1);
  int points = 0;
  for (char c : text) {
    if (c == '.') ++points;
    if (!IsDigit(c) && c != '.') return std::nullopt;
  }
  if (points > 1 || text.size() > 9) return std::nullopt;
  const int64_t grams = ReadThousandths(text);
  // "0G" gets past the character tests; refusing it here keeps Portion::grams above zero, which
  // RecordAtWeight divides by.
  if (grams <= 0) return std::nullopt;
  return grams;
}

}  // namespace

std::optional<Portion> PortionOf(std::string_view description) {
  // A record's description is padded with spaces to its full width, and these would hide the
  // closing bracket from the next test.
  description = TrimmedRight(description);
  if (description.empty() || description.back() != ')') return std::nullopt;
  // The last bracket, where WithoutPortion cuts too, so "RICE (DRY) (100G)" gives the food "RICE
  // (DRY)".
  const size_t open = description.rfind('(');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view inner = description.substr(open + 1, description.size() - open - 2);
  // The last comma, so a label may hold one itself: "1 CUP, SIFTED, 125G" splits into "1 CUP,
  // SIFTED" and "125G".
  const size_t comma = inner.rfind(", ");
  const std::string_view weight = comma == std::string_view::npos ? inner : inner.substr(comma + 2);
  const std::optional<int64_t> grams = WeightOf(weight);
  if (!grams) return std::nullopt;
  Portion portion;
  portion.food = WithoutPortion(description);
  if (comma != std::string_view::npos) portion.label = inner.substr(0, comma);
  portion.grams = *grams;
  return portion;
}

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
  if (grams == portion->grams && label.empty()) {
    out.record = record;
    return out;
  }
  std::string description = portion->food.empty() ? "(" : portion->food + " (";
  if (!label.empty()) description += std::string(label) + ", ";
  description += GramsText(grams) + "G)";
  // Tested before building, as BuildFoodRecord would silently cut the text at 56 and lose the end
  // of the portion.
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
  // The factor 1000 takes out the values' thousandths, while those of the two weights cancel. Fat
  // 3.5 at 125 g, taken to 250 g, is 3500 x 250000 / (1000 x 125000) = 7.
  return FoodRecordOfQuotients(description, numerators, 1000 * portion->grams);
}

}  // namespace nutrimap
