// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F2 or Ins on the FOODFILE screen: a new food typed field by field on row 23 (the
// description, then kcal, fibre, carbohydrate, fat and protein, each echoed at its record
// column), confirmed, stored at its sorted place in the food file and shown under the bar.
#pragma once

namespace nutrimap {

class Console;
class FoodFile;
struct FoodListView;

enum class AddOutcome {
  Added,
  Abandoned,  // an untouched description or no at the confirmation: nothing written
  Refused,    // the food file cannot be changed (ChangeRefusal) or holds kListReach foods
  Failed,     // the food file could not be changed; it is as it was
};

AddOutcome AddFood(Console& console, FoodFile& file, FoodListView& view);

}  // namespace nutrimap
