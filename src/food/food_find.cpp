#include "food/food_find.h"

#include <algorithm>
#include <string_view>

#include "food/food_file.h"
#include "food/food_record.h"

namespace nutrimap {

namespace {

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

enum class Match { None, Inside, Whole };

// How the word stands in the text: as a whole word somewhere, only inside longer words, or
// not at all.
Match MatchOf(std::string_view text, std::string_view word) {
  Match best = Match::None;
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

std::vector<FoundFood> FindFoods(FoodFile& file, const std::vector<std::string>& words) {
  std::vector<std::string> keys;
  for (const std::string& word : words)
    if (!word.empty()) keys.push_back(InCapitals(word));
  std::vector<FoundFood> whole;
  std::vector<FoundFood> inside;
  constexpr long kBlock = 512;
  for (long first = 1; first < file.EndMarkerRecord; first += kBlock) {
    const long count = std::min(kBlock, file.EndMarkerRecord - first);
    const std::string block = file.ReadFoodRecords(first, count);
    for (long i = 0; i < count; ++i) {
      const std::string_view record(block.data() + i * kRecordLength, kRecordLength);
      const std::string description = InCapitals(std::string(DescriptionOf(record)));
      Match least = Match::Whole;
      for (const std::string& key : keys) least = std::min(least, MatchOf(description, key));
      if (least == Match::None) continue;
      (least == Match::Whole ? whole : inside).push_back({first + i, std::string(record)});
    }
  }
  whole.insert(whole.end(), inside.begin(), inside.end());
  return whole;
}

}  // namespace nutrimap
