// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Looking over a food file for what NUTRIMAP would trip on, without changing it: no
// end-of-data marker, stray bytes, records out of order, two foods differing only in a portion
// that carries no weight, characters no one can type, value columns not in the form the program
// writes, foods past the list's reach; and foods whose energy is far from the 4 kcal per gram of
// protein and carbohydrate and 9 per gram of fat. Every finding is a warning with its
// figures: spirits and cocoa are right to differ. The file is read in blocks.
#pragma once

#include <string>
#include <vector>

namespace nutrimap {

struct CheckFinding {
  long record = 0;          // from 1; 0 for the file as a whole
  std::string description;  // the record's, trailing spaces dropped (code page 437)
  std::string what;
};

// Energy further than this share of the stated kcal from the 4-4-9 estimate, and by more
// than kEnergySlack kcal (which rounding alone can give a small portion), is reported.
inline constexpr int kEnergyPercent = 25;
inline constexpr double kEnergySlack = 5;

// The energy finding for one record's values, or empty when its energy is near enough.
std::string EnergyFinding(const std::string& record);

struct FoodCheck {
  long foods = 0;  // records before the trailing markers (all records without a marker)
  std::vector<CheckFinding> findings;
};

// Throws FoodFileError when the file cannot be read.
FoodCheck CheckFoodFile(const std::string& path);

}  // namespace nutrimap
