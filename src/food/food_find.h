// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Finding foods by any of their words: every food whose description holds all the given
// words somewhere, each in any of its spellings, in any order, ignoring case. First come the
// foods that hold every word as a whole word (not inside a longer one) and are named by one
// of them (the first comma part is the word: CHICKEN, BRLRS OR FRYRS, BRST, RSTD for chicken
// breast), then the other foods holding every word whole, then the rest, each group in the
// file's order. The file is read in blocks of records, never held whole.
#pragma once

#include <string>
#include <vector>

namespace nutrimap {

class FoodFile;

struct FoundFood {
  long number = 0;  // the record number, from 1
  std::string record;
};

// Each word is given as its spellings (BREAST, BRST), code page 437 text; letters compare in
// capitals, as descriptions hold them.
using Spellings = std::vector<std::string>;
std::vector<FoundFood> FindFoods(FoodFile& file, const std::vector<Spellings>& words);
// The same with each word in the one spelling given.
std::vector<FoundFood> FindFoods(FoodFile& file, const std::vector<std::string>& words);

}  // namespace nutrimap
