// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The diet in memory: 22 slots of diet lines (diet/diet_line.h), slots 0 to 19 filled by adding,
// slot 20 only by loading a file, slot 21 the spare line that is always blank; the diet's name,
// whether it changed since it was last saved, loaded or started anew, and what the last redraw
// worked out: the first free line and the totals.
#pragma once

#include <array>
#include <string>

#include "diet/diet_line.h"
#include "diet/diet_totals.h"

namespace nutrimap {

constexpr int kDietSlots = 22;
constexpr int kSpareSlot = 21;
// Adding fills slots 0 to 19 only; the DIETFILE screen shows and totals no more.
constexpr int kShownSlots = 20;

struct DietState {
  std::array<std::string, kDietSlots> DietList;
  std::string DietName;
  bool DietModified = false;
  // 1 + the lowest blank slot among 0 to 20, or 21 when none is; set by every redraw.
  int FirstFreeLine = 1;
  NutrientTotals DietTotals{};
  // Kept from the last redraw for the printout.
  NutrientTexts TotalsText;

  DietState() { Clear(); }
  // Every line blank and the name unset, as at start-up.
  void Clear() {
    DietList.fill(BlankDietLine());
    DietName = std::string(10, ' ');
    DietModified = false;
  }
};

// All 22 slots blank.
bool DietIsEmpty(const DietState& diet);
// A name counts when it does not sort below "1": ten spaces, the unset name, do.
bool DietIsNamed(const DietState& diet);
// The lowest blank slot among 0 to 20, plus 1; 21 when none is blank.
int FirstFreeLineOf(const DietState& diet);
// How many slots, from 0, the DIETFILE screen draws and totals: up to and including the
// first whose quantity is blank, and never more than kShownSlots. The export takes the same.
int ShownLineCount(const DietState& diet);

}  // namespace nutrimap
