// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The scrolling food list on screen rows 2 to 21, one record a row, and the reverse bar
// that marks the food the next action takes. FoodListView holds which record heads the page
// and which row holds the bar. A page is drawn whole only after its top moved, so moving the
// bar inside the page costs the two rows it leaves and reaches; those come from the records
// the page was drawn from, so the bar reads nothing from the file until the list moves.
#pragma once

#include <string>

#include "food/food_file_settings.h"

namespace nutrimap {

class Console;
class FoodFile;

struct FoodListView {
  long TopRecord = 1;     // record shown on list row 1
  int HighlightRow = 10;  // list row 1 to 20 under the bar
  long DrawnTop = 99;     // TopRecord when the list was last drawn in full
  // The records of that drawing, as one read gave them, from record pageFirst, while the
  // file has had pageChanges changes (FoodFile::Changes); no record is kept with none.
  std::string page = {};
  long pageFirst = 0;
  long pageChanges = 0;

  long HighlightedRecord() const { return TopRecord + HighlightRow - 1; }
};

// The top record never passes this, so the list reaches records 1 to kListReach only.
constexpr long kLastTopRecord = kListReach - 19;

void RedrawFoodList(Console& console, FoodFile& file, FoodListView& view);
void ForceRedrawFoodList(Console& console, FoodFile& file, FoodListView& view);

// Positions the list so that record n is highlighted; the caller then forces a redraw.
void ShowRecord(const FoodFile& file, FoodListView& view, long n);

// The movement keys, all of one shape so a key table can hold them. Those that change
// TopRecord leave the drawing to RedrawFoodList, Up and Down too when they scroll; otherwise
// Up and Down rewrite the bar's two rows.
using ListMove = void (*)(Console& console, FoodFile& file, FoodListView& view);
void ListHome(Console& console, FoodFile& file, FoodListView& view);
void ListEnd(Console& console, FoodFile& file, FoodListView& view);
void ListPageUp(Console& console, FoodFile& file, FoodListView& view);
void ListPageDown(Console& console, FoodFile& file, FoodListView& view);
void ListUp(Console& console, FoodFile& file, FoodListView& view);
void ListDown(Console& console, FoodFile& file, FoodListView& view);
// The bar straight onto list row 1 to 20 (a click on it); the list does not move.
void ListToRow(Console& console, FoodFile& file, FoodListView& view, int row);

}  // namespace nutrimap
