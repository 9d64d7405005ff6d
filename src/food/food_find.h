// Finding foods by any of their words: every food whose description holds all the given
// words somewhere, in any order, ignoring case; the foods that hold every word as a whole
// word (not inside a longer one) come first, then the rest, each group in the file's order.
// The file is read in blocks of records, never held whole.
#pragma once

#include <string>
#include <vector>

namespace nutrimap {

class FoodFile;

struct FoundFood {
  long number = 0;  // the record number, from 1
  std::string record;
};

// The words are code page 437 text; letters compare in capitals, as descriptions hold them.
std::vector<FoundFood> FindFoods(FoodFile& file, const std::vector<std::string>& words);

}  // namespace nutrimap
