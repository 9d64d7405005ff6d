// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/subset.h"

#include <map>
#include <utility>

#include "base/thousandths.h"
#include "tables/text.h"

namespace nutrimap::tables {
namespace {

// Turns tab-separated USDA tables into SourceFood records and adds further measures to them.
// ReadSubset comes first: its header row settles which nutrient each extra column holds, and later
// rows are checked against that layout before a food is built. AddMeasures then works on the
// finished foods, matching rows by NDB number. Both stop at the first bad line by throwing
// SubsetError.
constexpr std::string_view kHeader =
    "ndb\tdescription\tkcal\tprotein_g\tfat_g\tcarbohydrate_g\tfibre_g\tmeasure1_g\tmeasure1\t"
    "measure2_g\tmeasure2";
constexpr size_t kFixedFields = 11;

std::optional<double> NumberField(const std::string& text, int line) {
  // Empty means unknown, kept apart from a measured 0; text that ParseDecimal refuses is an error
  // instead.
  if (text.empty()) return std::nullopt;
  const std::optional<double> value = ParseDecimal(text);
  if (!value)
    throw SubsetError{"line " + std::to_string(line) + ": \"" + text + "\" is not a number"};
  return value;
}

// Groups whose later NDB numbers extend an older group.
constexpr std::pair<std::string_view, std::string_view> kGroupExtends[] = {
    {"23", "13"}, {"27", "06"}, {"28", "18"}};

}  // namespace

std::string UsdaGroupOf(std::string_view ndb) {
  // The 23 of 23567 becomes 13, while the 01 of 01001 stays 01. Shorter input gives what there is,
  // since substr from 0 cannot throw.
  const std::string_view prefix = ndb.substr(0, 2);
  for (const auto& [later, older] : kGroupExtends)
    if (prefix == later) return std::string(older);
  return std::string(prefix);
}

std::vector<SourceFood> ReadSubset(std::string_view text) {
  std::vector<SourceFood> foods;
  // The nutrient (an index of kNutrients) of each column after the first 11.
  std::vector<size_t> nutrientAt;
  ForEachLine(text, [&foods, &nutrientAt](std::string_view row, int line) {
    if (line == 1) {
      // The fixed names must be followed by a tab or the row's end, so a longer last name such as
      // measure2_g is refused.
      if (!row.starts_with(kHeader) || (row.size() > kHeader.size() && row[kHeader.size()] != '\t'))
        throw SubsetError{"line 1: not the header of the USDA subset"};
      const std::vector<std::string_view> names = SplitAt(row, '\t');
      for (size_t c = kFixedFields; c < names.size(); ++c) {
        size_t n = 0;
        while (n < kNutrientCount && kNutrients[n].key != names[c]) ++n;
        if (n == kNutrientCount)
          throw SubsetError{"line 1: \"" + std::string(names[c]) + "\" is no nutrient"};
        // Entry 0 belongs to column 11, entry 1 to column 12, so the nutrient columns may come in
        // any order.
        nutrientAt.push_back(n);
      }
      return;
    }
    if (row.empty()) return;
    const std::vector<std::string_view> pieces = SplitAt(row, '\t');
    const std::vector<std::string> f(pieces.begin(), pieces.end());
    if (f.size() != kFixedFields + nutrientAt.size())
      throw SubsetError{"line " + std::to_string(line) + ": " + std::to_string(f.size()) +
                        " fields where " + std::to_string(kFixedFields + nutrientAt.size()) +
                        " are expected"};
    if (f[0].size() < 2 || f[1].empty())
      throw SubsetError{"line " + std::to_string(line) + ": no NDB number or description"};
    SourceFood food;
    food.ndb = f[0];
    food.description = f[1];
    // The subset's order is kcal, protein, fat, carbohydrate, fibre; the record's is kcal,
    // fibre, carbohydrate, fat, protein.
    food.per100 = {NumberField(f[2], line), NumberField(f[6], line), NumberField(f[5], line),
                   NumberField(f[4], line), NumberField(f[3], line)};
    // Both measures are stored even when their fields are empty, so a food leaves here with two
    // entries, perhaps blank.
    food.measures = {{NumberField(f[7], line), f[8]}, {NumberField(f[9], line), f[10]}};
    for (size_t c = 0; c < nutrientAt.size(); ++c)
      food.nutrients[nutrientAt[c]] = NumberField(f[kFixedFields + c], line);
    foods.push_back(std::move(food));
  });
  return foods;
}

void AddMeasures(std::vector<SourceFood>& foods, std::string_view text) {
  // Points into foods, so the vector itself must not grow or move while the map is in use; only
  // the measures inside a food grow. Of two foods with one number, emplace keeps the first.
  std::map<std::string, SourceFood*, std::less<>> byNdb;
  for (SourceFood& food : foods) byNdb.emplace(food.ndb, &food);
  ForEachLine(text, [&byNdb](std::string_view row, int line) {
    if (line == 1) {
      if (row != "ndb\tgrams\tmeasure") throw SubsetError{"line 1: not the header of the measures"};
      return;
    }
    if (row.empty()) return;
    const std::vector<std::string_view> f = SplitAt(row, '\t');
    if (f.size() != 3 || f[2].empty())
      throw SubsetError{"line " + std::to_string(line) + ": not an NDB number, grams and measure"};
    // Parsed before the lookup, so a bad number throws even where no food has the row's NDB
    // number.
    const std::optional<double> grams = NumberField(std::string(f[1]), line);
    const auto food = byNdb.find(f[0]);
    if (food != byNdb.end()) food->second->measures.push_back({grams, std::string(f[2])});
  });
}

}  // namespace nutrimap::tables
