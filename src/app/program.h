// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Everything one run of the program holds, in one object rather than in globals, so that
// several runs can live side by side in one test binary: the machine it runs on and the
// folder its files live in, the console, the title's random colours, the food file and its
// list view, the diet, the selection screen the user is on and the last click.
#pragma once

#include <filesystem>
#include <utility>

#include "app/mouse_meaning.h"
#include "app/screen_state.h"
#include "diet/diet_list.h"
#include "food/food_file.h"
#include "food/food_list.h"
#include "info/title.h"
#include "platform/seams.h"
#include "ui/console.h"
#include "ui/random.h"

namespace nutrimap {

struct Program {
  Program(Platform& p, std::filesystem::path folderOfFiles)
      : platform(p), folder(std::move(folderOfFiles)), console(p) {
    console.SetMouseMeaning([this](const MouseEvent& event, const Screen& shown) {
      return MeaningOfMouse(event, shown, clicks);
    });
  }
  // The console's mouse meaning holds this program.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  // NUTRDB, the diet files and the directory listing of them are all here.
  std::filesystem::path folder;
  Console console;
  Random random;
  TitleState title;
  FoodFile food;
  FoodListView list;
  DietState diet;
  // Set at the top of each screen's loop; the handlers started there leave it alone.
  ScreenState screenState = ScreenState::Main;
  ClickMemory clicks;
  // The colour question offers N first (NO_COLOR in the environment).
  bool noColour = false;
};

}  // namespace nutrimap
