// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "app/help_return.h"

#include "app/program.h"
#include "food/food_heading.h"
#include "info/help_page.h"
#include "ui/screen_helpers.h"

namespace nutrimap {

Resume ShowHelpAndReturn(Program& program) {
  Console& console = program.console;
  const bool onFoodScreen = program.screenState == ScreenState::Main;
  ShowHelpPage(console, onFoodScreen ? HelpTopic::FoodFile : HelpTopic::DietFile);
  console.screen.Clear();
  if (onFoodScreen) {
    DrawFoodHeading(console);
    DrawFoodKeyBar(console);
    // The page covered the list, so its top must look changed for the loop to draw it again.
    program.list.DrawnTop = program.list.TopRecord + 1;
  }
  // The DIETFILE screen's top draws all of that screen itself.
  return TopOf(program.screenState);
}

}  // namespace nutrimap
