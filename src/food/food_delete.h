// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F3 or Del on the FOODFILE screen: the highlighted food shown alone on row 23, a question,
// and on yes the food removed from the food file, every later record moving down one.
#pragma once

namespace nutrimap {

class Console;
class FoodFile;
struct FoodListView;

enum class DeleteOutcome {
  Deleted,
  Kept,     // any answer but yes
  NoFood,   // the bar stands on the marker or past the end of the file: nothing is asked
  Refused,  // the food file cannot be changed: nothing is asked, the reason stays on row 24
  Failed,   // the food file could not be changed; it is as it was
};

DeleteOutcome DeleteFood(Console& console, FoodFile& file, FoodListView& view);

}  // namespace nutrimap
