// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_find.h"

#include <algorithm>
#include <string_view>

#include "base/trim.h"
#include "food/food_file.h"
#include "food/food_record.h"

namespace nutrimap {

namespace {

// Ranks the foods whose descriptions hold every given word. FindFoods capitalises the spellings,
// drops empty ones, then reads the file block by block and has MatchOf judge each description
// against the spellings. A word counts by its best spelling and a food by its weakest word, which
// decides whether the food is kept and in which of three lists; the lists are joined at the end.
bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Declared from worst to best, because FindFoods compares these values with std::max and std::min.
enum class Match { None, Inside, Whole };

// How the word stands in the text: as a whole word somewhere, only inside longer words, or
// not at all.
Match MatchOf(std::string_view text, std::string_view word) {
  Match best = Match::None;
  // An Inside hit does not end the search: for HAM in HAMBURGER W/ HAM the first hit is Inside,
  // the second Whole. The word must not be empty, since front() and back() are read.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool before = at > 0 && IsWordCharacter(text[at - 1]) && IsWordCharacter(word.front());
    const size_t end = at + word.size();
    const bool after =
        end < text.size() && IsWordCharacter(text[end]) && IsWordCharacter(word.back());
    if (!before && !after) return Match::Whole;
    best = Match::Inside;
  }
  return best;
}

}  // namespace

std::vector<FoundFood> FindFoods(FoodFile& file, const std::vector<Spellings>& words) {
  std::vector<Spellings> keys;
  for (const Spellings& spellings : words) {
    Spellings capitals;
    for (const std::string& spelling : spellings)
      if (!spelling.empty()) capitals.push_back(InCapitals(spelling));
    if (!capitals.empty()) keys.push_back(std::move(capitals));
  }
  std::vector<FoundFood> named;
  std::vector<FoundFood> whole;
  std::vector<FoundFood> inside;
  constexpr long kBlock = 512;
  // The marker's record is left out: with EndMarkerRecord 1000 the blocks are 1 to 512 and 513 to
  // 999.
  for (long first = 1; first < file.EndMarkerRecord; first += kBlock) {
    const long count = std::min(kBlock, file.EndMarkerRecord - first);
    const std::string block = file.ReadFoodRecords(first, count);
    for (long i = 0; i < count; ++i) {
      const std::string_view record(block.data() + i * kRecordLength, kRecordLength);
      const std::string description = InCapitals(std::string(DescriptionOf(record)));
      const std::string_view name =
          std::string_view(description).substr(0, description.find_first_of(",("));
      // Starts at the top so that each word can only lower it; with no words left it stays Whole
      // and every food is returned.
      Match least = Match::Whole;
      bool isNamed = false;
      for (const Spellings& key : keys) {
        Match best = Match::None;
        for (const std::string& spelling : key) {
          best = std::max(best, MatchOf(description, spelling));
          isNamed = isNamed || TrimmedRight(name) == spelling;
        }
        least = std::min(least, best);
      }
      if (least == Match::None) continue;
      auto& group = least == Match::Whole ? (isNamed ? named : whole) : inside;
      group.push_back({first + i, std::string(record)});
    }
  }
  named.insert(named.end(), whole.begin(), whole.end());
  named.insert(named.end(), inside.begin(), inside.end());
  return named;
}

std::vector<FoundFood> FindFoods(FoodFile& file, const std::vector<std::string>& words) {
  std::vector<Spellings> each;
  for (const std::string& word : words) each.push_back({word});
  return FindFoods(file, each);
}

}  // namespace nutrimap
