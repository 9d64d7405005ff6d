// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_shop.h"

#include <map>

#include "base/thousandths.h"
#include "base/trim.h"
#include "diet/diet_line.h"
#include "diet/diet_list.h"
#include "food/food_portion.h"
#include "food/food_record.h"

namespace nutrimap {

ShoppingList ShoppingListOf(const std::vector<DietState>& diets) {
  // Byte order of the descriptions, as the food file keeps its foods.
  std::map<std::string, int64_t> portions;
  for (const DietState& diet : diets) {
    for (const DietLine& line : ShownDietLines(diet)) {
      if (line.QuantityIsBlank()) continue;
      portions[std::string(TrimmedRight(DescriptionOf(line.Record())))] +=
          ReadThousandths(line.Quantity());
    }
  }
  ShoppingList list;
  for (const auto& [description, count] : portions) {
    if (count == 0) continue;
    const std::optional<Portion> portion = PortionOf(description);
    if (!portion) {
      list.weightless.push_back({description, count, std::nullopt});
      continue;
    }
    // Both in thousandths: the product in millionths, rounded half up to a thousandth.
    list.weighed.push_back({description, count, (count * portion->grams + 500) / 1000});
  }
  return list;
}

}  // namespace nutrimap
