// The program-wide state, in one object: the console (screen model, colours, editor mode),
// the random colours of the title, the food file and its list view, the diet and the folder
// its files are kept in, and which selection screen is current. Several programs can run side
// by side, as the tests do.
#pragma once

#include <filesystem>
#include <string>

#include "diet/diet_list.h"
#include "food/food_file.h"
#include "food/food_list.h"
#include "info/title.h"
#include "platform/seams.h"
#include "ui/console.h"
#include "ui/random.h"

namespace nutrimap {

struct Program {
  explicit Program(Platform& p) : platform(p), console(p) {}

  Platform& platform;
  Console console;
  Random random;
  TitleState title;
  FoodFile food;
  FoodListView list;
  DietState diet;
  // Where the diet files are kept.
  std::filesystem::path folder = ".";
  // "MAIN" while the FOODFILE screen runs, "DIETFILE" while the DIETFILE screen runs.
  std::string ScreenState = "MAIN";
};

}  // namespace nutrimap
