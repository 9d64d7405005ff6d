// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_list.h"

#include <algorithm>

namespace nutrimap {

bool DietIsEmpty(const DietState& diet) {
  return std::all_of(diet.DietList.begin(), diet.DietList.end(),
                     [](const std::string& line) { return line == BlankDietLine(); });
}

bool DietIsNamed(const DietState& diet) {
  // Compared as text, so an empty name or one starting with "0" counts as unnamed too.
  return !(diet.DietName < "1");
}

int FirstFreeLineOf(const DietState& diet) {
  for (int slot = 0; slot <= 20; ++slot)
    if (diet.DietList[slot] == BlankDietLine()) return slot + 1;
  // Slot 20 as the lowest blank also gives 21, so 21 alone does not prove the diet full.
  return 21;
}

int ShownLineCount(const DietState& diet) {
  for (int slot = 0; slot < kShownSlots; ++slot)
    if (DietLine(diet.DietList[slot]).QuantityIsBlank()) return slot + 1;
  return kShownSlots;
}

// The lines are views into diet.DietList, valid only until its slots change.
std::vector<DietLine> ShownDietLines(const DietState& diet) {
  std::vector<DietLine> lines;
  for (int slot = 0; slot < ShownLineCount(diet); ++slot) {
    const DietLine line(diet.DietList[slot]);
    // A line with a food but no quantity stays.
    if (!line.IsBlank()) lines.push_back(line);
  }
  return lines;
}

}  // namespace nutrimap
