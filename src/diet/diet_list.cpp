#include "diet/diet_list.h"

#include <algorithm>

namespace nutrimap {

bool DietIsEmpty(const DietState& diet) {
  return std::all_of(diet.DietList.begin(), diet.DietList.end(),
                     [](const std::string& line) { return line == BlankDietLine(); });
}

bool DietIsNamed(const DietState& diet) {
  return !(diet.DietName < "1");
}

int FirstFreeLineOf(const DietState& diet) {
  for (int slot = 0; slot <= 20; ++slot)
    if (diet.DietList[slot] == BlankDietLine()) return slot + 1;
  return 21;
}

int ShownLineCount(const DietState& diet) {
  for (int slot = 0; slot < kShownSlots; ++slot)
    if (diet.DietList[slot].compare(0, 4, "    ") == 0) return slot + 1;
  return kShownSlots;
}

}  // namespace nutrimap
