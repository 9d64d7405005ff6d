// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/nutrient_rank.h"

#include <algorithm>
#include <map>

#include "base/thousandths.h"
#include "food/food_file.h"
#include "food/food_find.h"
#include "food/food_portion.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"

namespace nutrimap {

namespace {

// Ranks foods in one pass that turns each food and its table row into a value per the measure
// asked for, then sorts only as far as the places to be filled. Foods without a value or a measure
// are counted and dropped on the way, while those sharing a row can be told only once the pass is
// over. A candidate keeps its number and key but not its record, which is read again for the
// winners alone.
struct Candidate {
  double value;
  long number;
  std::string key;
};

}  // namespace

Ranking RankFoods(FoodFile& file, const NutrientTable& table, const RankRequest& request) {
  Ranking ranking;
  std::vector<Candidate> candidates;
  std::map<std::string, int> sharing;  // how many foods hold each description with a row
  const auto consider = [&](long number, std::string_view record) {
    ++ranking.considered;
    const std::string key = DescriptionKey(record);
    const NutrientRow* row = table.Find(key);
    // Counted before any test can turn the food away: of two foods sharing a row one may have 0
    // kcal and drop out, and the other must still be seen as sharing.
    if (row != nullptr) ++sharing[key];
    if (row == nullptr || !row->values[request.nutrient]) {
      ++ranking.unknown;
      return;
    }
    double value = *row->values[request.nutrient];
    if (request.per == RankPer::HundredGrams) {
      const std::optional<Portion> portion = PortionOf(DescriptionOf(record));
      if (!portion) {
        ++ranking.unmeasured;
        return;
      }
      // Weight and energy are held in thousandths, so 100 of either is 100000: an amount of 12 in
      // a portion of 198 g gives 12 * 100000 / 198000, about 6.06.
      value = value * 100000 / static_cast<double>(portion->grams);
    } else if (request.per == RankPer::HundredKcal) {
      const int64_t kcal = ReadThousandths(FieldOf(record, FoodColumn::Energy));
      if (kcal <= 0) {
        ++ranking.unmeasured;
        return;
      }
      value = value * 100000 / static_cast<double>(kcal);
    }
    candidates.push_back({value, number, key});
  };
  if (!request.words.empty()) {
    for (const FoundFood& food : FindFoods(file, request.words)) consider(food.number, food.record);
  } else {
    constexpr long kBlock = 4096;
    for (long first = 1; first < file.EndMarkerRecord; first += kBlock) {
      const long count = std::min(kBlock, file.EndMarkerRecord - first);
      const std::string block = file.ReadFoodRecords(first, count);
      for (long r = 0; r < count; ++r)
        consider(first + r, std::string_view(block).substr(static_cast<size_t>(r) * kRecordLength,
                                                           kRecordLength));
    }
  }
  // A row two foods share belongs to neither.
  const auto shared = std::remove_if(candidates.begin(), candidates.end(),
                                     [&](const Candidate& c) { return sharing[c.key] > 1; });
  ranking.unknown += static_cast<long>(candidates.end() - shared);
  candidates.erase(shared, candidates.end());
  const auto better = [&request](const Candidate& a, const Candidate& b) {
    if (a.value != b.value) return request.least ? a.value < b.value : a.value > b.value;
    // The sort is not stable, so equal values need this to come out in one fixed order.
    return a.number < b.number;
  };
  const size_t top = std::min(request.top, candidates.size());
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<long>(top),
                    candidates.end(), better);
  for (size_t k = 0; k < top; ++k)
    ranking.foods.push_back(
        {candidates[k].number, file.ReadFoodRecord(candidates[k].number), candidates[k].value});
  return ranking;
}

}  // namespace nutrimap
