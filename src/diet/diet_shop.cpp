#include "diet/diet_shop.h"

#include <map>

#include "base/thousandths.h"
#include "diet/diet_list.h"
#include "food/food_portion.h"
#include "food/food_record.h"

namespace nutrimap {

ShoppingList ShoppingListOf(const std::vector<DietState>& diets) {
  // Byte order of the descriptions, as the food file keeps its foods.
  std::map<std::string, int64_t> portions;
  for (const DietState& diet : diets) {
    for (int slot = 0; slot < ShownLineCount(diet); ++slot) {
      const std::string_view line = diet.DietList[slot];
      if (line.substr(0, 4) == "    ") continue;
      std::string description(DescriptionOf(line.substr(4)));
      description.erase(description.find_last_not_of(' ') + 1);
      portions[description] += ReadThousandths(line.substr(0, 4));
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
