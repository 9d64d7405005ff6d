// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "app/start_up.h"

#include <exception>

#include "app/program.h"
#include "food/food_file_endings.h"
#include "food/food_file_settings.h"
#include "food/food_heading.h"
#include "ui/edit_field.h"
#include "ui/program_end.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// Opening the food file: any failure here is the food file's.
void OpenFoodFile(Program& program) {
  // lexically_normal: the real program names "NUTRDB", not "./NUTRDB", in its messages.
  program.food.Open((program.folder / FoodFileName).lexically_normal().string(),
                    FoodFile::Sharing::Exclusive);
  program.food.replacementCalls = program.platform.files;
}

// The colour question. A failure here is the terminal's or the keyboard's, never the food
// file's: it ends the program as any other unexpected error does.
void AskColours(Program& program) {
  Console& console = program.console;
  console.SleepSeconds(3);
  console.screen.SetColours(2, 14);
  console.WriteAt(25, 22, "   DO YOU HAVE A COLOUR DISPLAY (Y/N)   ");
  std::string answer = program.noColour ? "N" : "Y";
  AskYesNo(console, 25, 61, answer);
  if (answer == "N") console.colours = ColourScheme::MonochromeSet();
}

}  // namespace

void StartUp(Program& program) {
  Console& console = program.console;
  console.colours = ColourScheme::ColourSet();
  console.UseNormal();
  program.random.Seed(program.platform.clock.TimeOfDaySeed());
  console.screen.Clear();

  DrawTitle(console, program.random, program.title, false);
  program.diet.Clear();

  // The second drawing lands on the first: the logo changes colours while the tones play.
  program.title.logoPosition = 0;
  console.screen.Locate(1, 1);
  DrawTitle(console, program.random, program.title, true);

  try {
    OpenFoodFile(program);
  } catch (const FoodFileInUse& busy) {
    throw ProgramEnd{1, false, busy.what()};
  } catch (const std::exception& failure) {
    FoodFileFailure(console, program.food, failure.what());
  }
  AskColours(program);

  console.UseNormal();
  console.screen.Clear();
  DrawFoodHeading(console);
  DrawFoodKeyBar(console);
  console.UseNormal();
  program.list = FoodListView{1, 10, 99};
}

}  // namespace nutrimap
