#include "app/help_return.h"

#include "app/program.h"
#include "info/help_page.h"
#include "ui/screen_helpers.h"

namespace nutrimap {

Resume ShowHelpAndReturn(Program& program) {
  Console& console = program.console;
  ShowHelpPage(console, HelpTopic::FoodFile);
  console.screen.Clear();
  DrawFoodHeading(console);
  DrawFoodKeyBar(console);
  // The page covered the list, so its top must look changed for the loop to draw it again.
  program.list.DrawnTop = program.list.TopRecord + 1;
  return Resume::FoodLoopTop;
}

}  // namespace nutrimap
