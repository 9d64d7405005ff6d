// Drives one change of a food file through the whole program on the scripted front end, for
// the crash script (food_change_crash.sh) to kill or fail at each of its system calls. It
// writes nothing but the food file, so every write it makes belongs to the change.
//
//   food_change_driver make <file> <foods>    writes a food file of numbered foods
//   food_change_driver run <folder> <keys>    runs the program on <folder>/NUTRDB
//   food_change_driver open <file>            opens the file as the program does at start
//
// run exits 0 when every key was taken and no failure was shown, 3 when the failure of the
// change was shown on row 24 with the alert and the program then took the rest of the keys,
// 1 otherwise. open exits 0 when the file opens, 1 when it does not.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/run.h"
#include "food/food_file.h"
#include "program_run.h"
#include "scripted_platform.h"

namespace {

using nutrimap::testing::ScriptedPlatform;

int Run(const std::string& folder, const std::string& keys) {
  ScriptedPlatform io;
  io.keyboard.Add(keys);
  try {
    nutrimap::RunNutrimap(io.platform, folder);
    return 1;  // the program ended by itself
  } catch (const nutrimap::testing::ScriptExhausted&) {
  }
  const std::string row24 = io.display.last.RowText(24);
  const bool failed = row24.starts_with("FOOD NOT ADDED, THE FOODFILE IS UNCHANGED: ") ||
                      row24.starts_with("FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: ");
  int beeps = 0;
  for (const nutrimap::testing::Sound& sound : io.speaker.sounds) beeps += sound.ticks == 0;
  if (!failed) return beeps == 0 ? 0 : 1;
  return beeps == 4 ? 3 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 4) {
    std::ofstream(argv[2], std::ios::binary)
        << nutrimap::testing::NumberedFoodFile(std::stoi(argv[3]));
    return 0;
  }
  if (mode == "run" && argc == 4) return Run(argv[2], argv[3]);
  if (mode == "open" && argc == 3) {
    try {
      nutrimap::FoodFile file;
      file.Open(argv[2], nutrimap::FoodFile::Sharing::Exclusive);
      return 0;
    } catch (const std::exception&) {
      return 1;
    }
  }
  std::fputs("usage: food_change_driver make FILE FOODS | run FOLDER KEYS | open FILE\n", stderr);
  return 2;
}
