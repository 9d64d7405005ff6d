// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Looking over a food file's nutrient table beside its foods, without changing either: a
// table that cannot be read, lines of it that cannot be read, rows whose food the file does
// not hold (ignored, as a row of a deleted food is), foods without a row (of which nothing
// more is known), and descriptions two foods share, whose row belongs to neither. The food
// file is read in blocks and the table a line at a time; of the rows only a hash of each
// description and where its line is are held (a few dozen bytes a row), a line read again to
// tell two descriptions of one hash apart. Each kind of finding is listed up to a bound, in
// the table's order (the food file's for foods without a row), and counted beyond it.
#pragma once

#include <string>
#include <vector>

namespace nutrimap {

struct NutrientFinding {
  long line = 0;            // the table's line it concerns (from 1), or 0
  long record = 0;          // the food file's record it concerns (from 1), or 0
  std::string description;  // code page 437, or empty
  std::string what;
};

struct NutrientCheck {
  bool exists = false;  // whether there is a table beside the food file
  long rows = 0;        // rows read
  std::vector<NutrientFinding> findings;
};

// How many findings of one kind are listed; the rest are counted in one more.
inline constexpr size_t kListedFindings = 20;

// Throws FoodFileError when the food file cannot be read.
NutrientCheck CheckNutrientTable(const std::string& foodFile);

}  // namespace nutrimap
