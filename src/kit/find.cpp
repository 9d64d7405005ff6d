// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// find NUTRDB WORD...: one line a food, its record number, then the record as the FOODFILE
// screen shows it (description and the five values), in food_find's order.
#include "kit/find.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "base/cp437.h"
#include "food/food_file.h"
#include "food/food_find.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "tables/spellings.h"

namespace nutrimap::kit {
namespace {

// The nutrients' columns of a line: their keys (without a row) or the row's values, "?"
// where unknown, each right-aligned under its key.
std::string ShownColumns(const std::vector<size_t>& shown, const NutrientRow* row) {
  std::string line;
  bool heading = row == nullptr;
  for (size_t n : shown) {
    const std::string key(kNutrients[n].key);
    const std::string cell = heading ? key : row->values[n] ? ShownAmount(*row->values[n]) : "?";
    line += std::string(2 + std::max(key.size(), cell.size()) - cell.size(), ' ') + cell;
  }
  return line;
}

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kFind;
  const auto a = CommandArguments(self, args, 2, SIZE_MAX, io);
  if (!a) return kUsage;
  const std::vector<std::string>& rest = a->rest;
  std::vector<size_t> shown;
  if (const std::string* show = a->Value("--show")) {
    std::string unknown;
    const auto listed = NutrientsListed(*show, unknown);
    if (!listed)
      return UsageError(
          self, "--show: no nutrient " + unknown + " (one of " + NutrientNameList() + ")", io);
    shown = *listed;
  }
  // Each word in every spelling the word tables give it: breast finds BRST, oatmeal OATS.
  std::vector<Spellings> words;
  for (size_t i = 1; i < rest.size(); ++i)
    words.push_back(tables::SpellingsOf(DescriptionFromUtf8(rest[i])));
  std::vector<FoundFood> found;
  try {
    FoodFile file;
    file.Open(rest[0], FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
    found = FindFoods(file, words);
  } catch (const FoodFileError& error) {
    return Failure(self, rest[0], ReasonOf(error, rest[0]), io);
  }
  if (found.empty()) return Failure(self, rest[0], "no food holds all of those words", io);
  const NutrientTable table = shown.empty() ? NutrientTable() : NutrientTable::ForFoodFile(rest[0]);
  if (!shown.empty()) {
    if (!table.Unreadable().empty())
      return Failure(self, NutrientTablePath(rest[0]), table.Unreadable(), io);
    // A heading names the columns the records do not: each nutrient's, over its values.
    io.out << std::string(7 + kRecordLength, ' ') << ShownColumns(shown, nullptr) << "\n";
  }
  for (const FoundFood& food : found) {
    char number[16];
    std::snprintf(number, sizeof number, "%5ld  ", food.number);
    io.out << number << Cp437ToUtf8(food.record);
    if (!shown.empty()) io.out << ShownColumns(shown, table.Find(food.record));
    io.out << "\n";
  }
  return kDone;
}

constexpr Option kOptions[] = {
    {"--show", "LIST",
     "more columns, from the nutrient table NUTRDB.nutrients: the nutrients named, by commas "
     "(sodium,iron,vitamin_b12), per portion, in the unit their column names (sodium_mg); ? "
     "where unknown"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::None};

constexpr Command kFind = {
    "find",
    "list the foods whose description holds all the given words",
    "usage: nutrimap-kit find NUTRDB WORD... [--show LIST]\n",
    "Lists every food of NUTRDB whose description holds all the words, anywhere and in any\n"
    "order, capitals or not, each word in any of its spellings (breast finds BRST, cooked CKD,\n"
    "oatmeal OATS): first the foods holding each as a whole word and named by one of them\n"
    "(CHICKEN, ... for chicken breast), then the others holding each whole, then those where a\n"
    "word is part of a longer one, each in the file's order. A line gives the record number\n"
    "(the place in NUTRIMAP's list), the description and kcal, fibre, carbohydrate, fat and\n"
    "protein. Status 1 when no food matches.\n",
    kOptions,
    "Examples:\n"
    "  nutrimap-kit find NUTRDB chicken brst\n"
    "  nutrimap-kit find NUTRDB lentils --show iron,folate,sodium\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
