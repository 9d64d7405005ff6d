// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Drives one change of a food file, a diet save or a printout through the whole program on
// the scripted front end, for the crash and fault scripts (food_change_crash.sh,
// write_faults.sh) to kill or fail at each of its system calls. Its printer is the real one,
// appending to PRINTOUT.TXT in the folder; it writes nothing but the files the keys change,
// so every write it makes belongs to the change.
//
//   food_change_driver make <file> <foods>    writes a food file of numbered foods
//   food_change_driver run <folder> <keys>    runs the program on <folder>/NUTRDB
//   food_change_driver open <file>            opens the file as the program does at start
//
// run exits 0 when every key was taken (the last may be the exit's confirmation) and no
// failure was shown, 3 when the failure of the change or of a printout was shown with the
// alert and the program then took the rest of the keys, 1 otherwise. open exits 0 when the
// file opens, 1 when it does not.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/run.h"
#include "food/food_file.h"
#include "platform/file_printer.h"
#include "program_run.h"
#include "scripted_platform.h"

namespace {

using nutrimap::testing::ScriptedPlatform;

// The failures a run may show: a food change's on row 24, a printout's on row 23. The food
// printout's stands only while its alert sounds, so every screen shown is looked at.
class FailureWatch : public nutrimap::Display {
 public:
  explicit FailureWatch(nutrimap::Display& shown) : shown_(shown) {}
  void Show(const nutrimap::Screen& screen) override {
    shown_.Show(screen);
    const std::string row24 = screen.RowText(24);
    failed = failed || row24.starts_with("FOOD NOT ADDED, THE FOODFILE IS UNCHANGED: ") ||
             row24.starts_with("FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: ") ||
             screen.RowText(23).find("PRINTOUT COULD NOT BE WRITTEN") != std::string::npos;
  }
  bool failed = false;

 private:
  nutrimap::Display& shown_;
};

int Run(const std::filesystem::path& folder, const std::string& keys) {
  ScriptedPlatform io;
  io.keyboard.Add(keys);
  FailureWatch watch(io.display);
  nutrimap::FilePrinter printer((folder / "PRINTOUT.TXT").string());
  nutrimap::Platform platform = io.With({.display = &watch, .printer = &printer});
  try {
    const nutrimap::RunResult ended = nutrimap::RunNutrimap(platform, folder);
    // Only the exit the keys asked for, with their last key, counts as going on.
    if (ended.status != 0 || io.keyboard.Remaining() != 0) return 1;
  } catch (const nutrimap::testing::ScriptExhausted&) {
  }
  int beeps = 0;
  for (const nutrimap::testing::Sound& sound : io.speaker.sounds) beeps += sound.ticks == 0;
  if (!watch.failed) return beeps == 0 ? 0 : 1;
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
