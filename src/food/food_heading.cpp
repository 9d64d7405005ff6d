// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_heading.h"

#include <string>

#include "ui/console.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// Draws the food screen's two fixed rows, the column titles and the key labels, from constant
// text.
constexpr KeyBarLabels kFoodKeyBar = {"HELP   ", "ADDFOOD", "DELFOOD", "DIETFIL", "PRINT  ",
                                      "       ", "       ", "       ", "SEARCH ", "EXIT  "};

}  // namespace

void DrawFoodHeading(Console& console) {
  console.UseHeading();
  // The titles fill 80 characters: 12 for the food type, 45 spaces and 23 for the value columns.
  console.WriteAt(1, 1, "   FOOD TYPE" + std::string(45, ' ') + "CAL FIBR CARB  FAT PROT");
}

void DrawFoodKeyBar(Console& console) {
  DrawKeyBar(console, kFoodKeyBar);
}

}  // namespace nutrimap
