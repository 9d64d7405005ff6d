// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A program opened on a small food file in a temporary folder, for calling the diet
// functions one at a time with a key script, and the lines and files they work on.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "diet/diet_list.h"
#include "program_run.h"

namespace nutrimap::testing {

// A diet line: a 4-character quantity and a food record.
inline std::string DietLineOf(const std::string& quantity, const std::string& record) {
  return quantity + record;
}

// n lines "   1" of foods "LINE 01" ... with 10 kcal each.
inline std::vector<std::string> NumberedDietLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    const std::string name = (i < 10 ? "LINE 0" : "LINE ") + std::to_string(i);
    lines.push_back(DietLineOf("   1", Record(name, "10", "1")));
  }
  return lines;
}

// The lines as a diet file of records of 84 bytes each.
inline std::string DietFileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line;
  return bytes;
}

struct DietProgram {
  TempFolder folder;
  ScriptedPlatform io;
  Program program{io.platform, folder.path()};

  explicit DietProgram(const std::string& foods = NumberedFoodFile(30)) {
    folder.Write("NUTRDB", foods);
    program.food.Open((folder.path() / "NUTRDB").string());
    io.display.keepAll = true;
  }
  Console& console() { return program.console; }
  DietState& diet() { return program.diet; }
  void SetLines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) program.diet.DietList[i] = lines[i];
  }
  // Whether any screen shown so far held the text at (row, column).
  bool Showed(int row, int column, const std::string& text) const {
    return io.display.Showed(row, column, text);
  }
  size_t Beeps() const {
    size_t n = 0;
    for (const Sound& s : io.speaker.sounds) n += s.hertz == 800 && s.ticks == 0;
    return n;
  }
};

}  // namespace nutrimap::testing
