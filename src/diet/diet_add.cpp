// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_add.h"

#include <string>

#include "base/char_sets.h"
#include "base/key_names.h"
#include "base/number_text.h"
#include "diet/diet_list.h"
#include "diet/diet_screen.h"
#include "food/food_file.h"
#include "food/food_heading.h"
#include "food/food_list.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// The quantity typed on the free row; the line is stored only for a quantity above 0.
void AskQuantityAndAdd(Console& console, DietState& diet, const std::string& record) {
  const int free = diet.FirstFreeLine;
  const int row = free + 1;
  console.UseReverse();
  // 56 characters of description and 6 spaces cover columns 18 to 79 in reverse.
  console.WriteAt(row, 18, record.substr(0, 56) + std::string(6, ' '));
  // Below the food, unless that is the totals line: then above it.
  console.UseNormal();
  console.WriteAt(free == 20 ? 20 : free + 2, 1, " ENTER QUANTITY IN PORTIONS   ");
  console.screen.NewLine();
  const EditResult typed = EditField(console, 4, 4, DigitChars, row, 4, console.colours.EntryAttr,
                                     KeyTextOf(Key::Enter), "    ");
  console.UseNormal();
  // Wiped whether or not a food is added; the caller redraws the diet screen afterwards.
  console.WriteAt(row, 1, std::string(80, ' '));
  console.WriteAt(row + 1, 1, std::string(80, ' '));
  if (typed.text.empty()) return;
  const std::string quantity = NormalisedNumberText(typed.text, kQuantityWidth);
  // Tests the same text that would be stored, so an entry that reads as zero leaves the diet
  // unmodified.
  if (ReadThousandths(quantity) == 0) return;
  diet.DietList[free - 1] = DietLine::Of(quantity, record);
  diet.DietModified = true;
}

}  // namespace

void AddFoodToDiet(Console& console, DietState& diet, FoodFile& food, FoodListView& view) {
  // Returns before anything is drawn, so the screen stays as it was.
  if (view.HighlightedRecord() >= food.EndMarkerRecord) return;
  console.UseNormal();
  console.screen.Clear();
  RedrawDietScreen(console, diet);
  console.EmptyKeyboard();
  // The free line counts from 1, so a value above the number of shown slots means that they are
  // all taken.
  if (diet.FirstFreeLine > kShownSlots) {
    ShowFramedMessage(console, 23, 30, "DIETFILE FULL");
    Alert(console);
  } else {
    std::string record = food.ReadFoodRecord(view.HighlightedRecord());
    // Gives the record a fixed 80 characters, so the description cut from it fills its 56 columns.
    record.resize(80, ' ');
    AskQuantityAndAdd(console, diet, record);
  }
  // The diet is drawn first, with any new line counted, and the food list, heading and key bar go
  // over it.
  RedrawDietScreen(console, diet);
  ForceRedrawFoodList(console, food, view);
  DrawFoodHeading(console);
  DrawFoodKeyBar(console);
}

}  // namespace nutrimap
