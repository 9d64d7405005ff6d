// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Enter on the FOODFILE screen: the highlighted food goes onto the first free diet line with
// a quantity typed on that row of the DIETFILE view, and the FOODFILE screen comes back with
// the diet's new totals left on row 22.
#pragma once

namespace nutrimap {

class Console;
class FoodFile;
struct DietState;
struct FoodListView;

// Nothing happens on the end-of-data marker or below it: they are no food. With slots 0 to
// 19 in use it reports "DIETFILE FULL" and asks nothing. An empty or zero quantity adds
// nothing. Ends with the FOODFILE list, heading and key bar drawn again.
void AddFoodToDiet(Console& console, DietState& diet, FoodFile& food, FoodListView& view);

}  // namespace nutrimap
