// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// recipe NUTRDB DISH --servings N --name "DESCRIPTION": the dish's lines are totalled as the
// DIETFILE screen totals them, the totals shared among the servings (diet_recipe), and the
// food of one serving stored where F2 would store it.
#include "kit/recipe.h"

#include <array>
#include <cstring>
#include <map>
#include <ostream>
#include <set>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "diet/diet_export.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_recipe.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "kit/quantity_lines.h"

namespace nutrimap::kit {
namespace {

// One line of a dish: its quantity in portions (thousandths) and the food's record.
struct Ingredient {
  int64_t quantity;
  std::string record;
};

struct Dish {
  NutrientTotals totals{};
  int lines = 0;
  std::optional<std::string> problem;
  std::vector<Ingredient> ingredients;
};

bool IsCsvName(const std::string& name) {
  return name.size() > 4 && InCapitals(name.substr(name.size() - 4)) == ".CSV";
}

// A diet's lines, totalled as the screen totals them.
Dish DietDish(const DietState& diet) {
  const DietExport exported = DietCsv(diet);
  Dish dish{exported.totals, exported.lines, std::nullopt, {}};
  // The lines the totals counted: a diet line is a quantity of 4 columns and a record.
  constexpr size_t kQuantity = kDietLineLength - kRecordLength;
  for (int slot = 0; slot < ShownLineCount(diet); ++slot) {
    const std::string& line = diet.DietList[static_cast<size_t>(slot)];
    if (line != BlankDietLine())
      dish.ingredients.push_back(
          {ReadThousandths(std::string_view(line).substr(0, kQuantity)), line.substr(kQuantity)});
  }
  return dish;
}

// quantity,description lines, each food looked up in the food file.
Dish CsvDish(const std::string& text, FoodFile& file) {
  Dish dish;
  const QuantityLines read = ReadQuantityLines(text, file);
  if (read.problem) {
    dish.problem = read.problem;
    return dish;
  }
  for (const QuantityLine& ingredient : read.lines) {
    const std::optional<NutrientTotals> products =
        IngredientProducts(ingredient.quantity, ingredient.record);
    if (!products) {
      dish.problem = "line " + std::to_string(ingredient.line) +
                     ": a quantity is at most 4 characters, as in a diet line";
      return dish;
    }
    for (size_t k = 0; k < dish.totals.size(); ++k) dish.totals[k] += (*products)[k];
    ++dish.lines;
    dish.ingredients.push_back({ingredient.quantity, ingredient.record});
  }
  return dish;
}

// One serving's row of the nutrient table: each ingredient's row times its quantity, the sum
// divided by the servings. An ingredient's row counts only where the food file holds that
// very record under its description and no other: a diet line may keep a food since
// changed or deleted, whose row, if any, is another food's. unknown counts, for each
// nutrient, the lines that leave it unknown.
NutrientRow DishRow(const Dish& dish, int64_t servings, FoodFile& file, const NutrientTable& table,
                    std::array<int, kNutrientCount>& unknown) {
  std::set<std::string> keys;
  for (const Ingredient& ingredient : dish.ingredients)
    keys.insert(DescriptionKey(ingredient.record));
  const RecordsByDescription held = FoodsNamed(file, keys);
  std::vector<NutrientPart> parts;
  for (const Ingredient& ingredient : dish.ingredients) {
    const std::string key = DescriptionKey(ingredient.record);
    const auto found = held.find(key);
    const NutrientRow* row = found != held.end() && found->second.size() == 1 &&
                                     found->second.front() == ingredient.record
                                 ? table.Find(key)
                                 : nullptr;
    const NutrientValues* values = row != nullptr ? &row->values : nullptr;
    for (size_t n = 0; n < kNutrientCount; ++n) unknown[n] += values == nullptr || !(*values)[n];
    parts.push_back(
        {values, static_cast<double>(ingredient.quantity) / static_cast<double>(servings)});
  }
  return {"", std::string(kSourceRecipe), SumOf(parts)};
}

// What the new food's row knows, and which nutrients its lines left unknown.
void SayUnknown(const Dish& dish, const std::array<int, kNutrientCount>& unknown, CommandIo& io) {
  size_t known = 0;
  std::string which;
  for (size_t n = 0; n < kNutrientCount; ++n) {
    if (unknown[n] == 0) {
      ++known;
      continue;
    }
    which += (which.empty() ? "" : ", ") + std::string(kNutrients[n].name) + " (" +
             std::to_string(unknown[n]) + " of " + std::to_string(dish.ingredients.size()) + ")";
  }
  io.out << "nutrients: " << known << " of " << kNutrientCount << " known";
  if (!which.empty()) io.out << "; unknown, for the lines that lack them: " << which;
  io.out << "\n";
}

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kRecipe;
  const auto parsed = CommandArguments(self, args, 2, 2, io);
  if (!parsed) return kUsage;
  const Arguments& a = *parsed;
  const std::string* servingsText = a.Value("--servings");
  const std::string* name = a.Value("--name");
  if (servingsText == nullptr) return UsageError(self, "--servings is missing", io);
  if (name == nullptr) return UsageError(self, "--name is missing", io);
  const std::optional<int64_t> servings = AmountOf(*servingsText, 9999000);
  if (!servings)
    return UsageError(
        self, "--servings " + *servingsText + " " + NoAmount(*servingsText, 9999000, "number"), io);
  const std::string description = DescriptionFromUtf8(*name);
  if (const auto problem = DescriptionProblem(description))
    return UsageError(self, "--name: " + *problem, io);
  const std::string& foods = a.rest[0];
  const std::string& dishName = a.rest[1];

  FoodFile file;
  if (const auto refused = OpenToAdd(self, file, foods, a.Has("--force"), io)) return *refused;
  const bool csv = IsCsvName(dishName);
  std::string bytes;
  DietState diet;
  if (const auto problem = csv ? ReadAll(dishName, bytes, io) : ReadDietInput(dishName, diet, io))
    return Failure(self, dishName, *problem, io);
  Dish dish;
  try {
    dish = csv ? CsvDish(bytes, file) : DietDish(diet);
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  if (dish.problem) return Failure(self, dishName, *dish.problem, io);
  if (dish.lines == 0) return Failure(self, dishName, "the dish has no line", io);
  const WorkedRecord built = RecipeRecord(description, dish.totals, *servings);
  if (built.problem) return Failure(self, dishName, "one serving's " + *built.problem, io);
  const NutrientTable table = NutrientTable::ForFoodFile(foods);
  NutrientRow row;
  std::array<int, kNutrientCount> unknown{};
  try {
    row = DishRow(dish, *servings, file, table, unknown);
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  const int status = AddFoodRecord(self, file, foods, built.record, &row, io);
  if (status == kDone && table.Exists()) SayUnknown(dish, unknown, io);
  return status;
}

constexpr Option kOptions[] = {
    {"--servings", "N", "how many servings the dish makes (2, 1.5)"},
    {"--name", "TEXT", "the new food's description, best with its portion: (1 BOWL, 350G)"},
    {"--force", "", "add it even when NUTRDB holds 2,499 foods, all the list shows"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::Diet | Files::Csv};

constexpr Command kRecipe = {
    "recipe",
    "add a dish as one food: a diet's totals shared among its servings",
    "usage: nutrimap-kit recipe [--force] NUTRDB DISH --servings N --name \"DESCRIPTION\"\n",
    "Adds to the food file NUTRDB one food whose five values are the totals of the dish\n"
    "divided by N, worked out exactly and rounded as the import rounds each column. DISH is\n"
    "a diet file (NAME.DIE, its lines as the DIETFILE screen shows them) or, for a dish of\n"
    "more than 20 ingredients, a CSV file (NAME.csv) of quantity,description lines naming\n"
    "foods of NUTRDB. The new food goes where F2 would put it. Where NUTRDB has a nutrient\n"
    "table (NUTRDB.nutrients), the new food's row in it is the sum of the ingredients' rows\n"
    "times their quantities, divided by N; a nutrient is unknown when any ingredient's is,\n"
    "and the command says which.\n",
    kOptions,
    "Example:\n"
    "  nutrimap-kit recipe NUTRDB STEW.DIE --servings 4 \\\n"
    "      --name \"BEEF STEW (1 BOWL, 350G)\"\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
