// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// import NUTRDB [FOODS.csv]: the CSV's foods (food_import) as a new food file, put in place
// in one step under the lock of a running NUTRIMAP. With --from FORMAT the foods come from
// a food table of another source instead (table_import).
#include "kit/import.h"

#include <map>
#include <ostream>

#include "food/food_file_settings.h"
#include "food/food_import.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "kit/table_import.h"

namespace nutrimap::kit {
namespace {

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kImport;
  if (const std::optional<int> status = RunImportFrom(self, args, io)) return *status;
  const auto parsed = CommandArguments(self, args, 1, 2, io);
  if (!parsed) return kUsage;
  const Arguments& a = *parsed;
  for (const Option& option : kImportOptions) {
    if (option.TakesValue() && a.Has(std::string(option.name)))
      return UsageError(self, std::string(option.name) + " goes with --from", io);
  }
  if (a.Has("--skip-bad")) return UsageError(self, "--skip-bad goes with --from", io);
  const std::string& output = a.rest[0];
  const std::string input = a.rest.size() == 2 ? a.rest[1] : "-";
  const std::string inputName = input == "-" ? "standard input" : input;
  if (output == "-") return UsageError(self, "the food file must be a file", io);
  const bool force = a.Has("--force");

  // Started before reading, so nobody types a whole list into a refusal, and the file that
  // will be replaced is checked and locked from here on: no NUTRIMAP starts on it meanwhile,
  // and whatever the name is made to lead to later, only that file is replaced.
  std::unique_ptr<FileReplacement> file = StartOutput(self, output, force, FoodOutputChecks(), io);
  if (!file) return kFailed;
  FoodImporter foods;
  if (const auto problem = FeedAll(input, foods, io)) return Failure(self, inputName, *problem, io);
  if (foods.Problem())
    return Failure(self, inputName,
                   "line " + std::to_string(foods.Problem()->line) + ": " + foods.Problem()->reason,
                   io);
  const long count = static_cast<long>(foods.Count());
  if (const auto problem = TooManyFoods(count, force)) return Failure(self, output, *problem, io);
  const auto write = [&foods](const Sink& sink) {
    foods.VisitSorted(sink);
    sink(EndMarker);
  };
  if (!foods.HasNutrientColumns() && !NutrientTable::ForFoodFile(output).Exists()) {
    if (FinishOutput(self, output, *file, write, io) != kDone) return kFailed;
  } else {
    // The food file goes with its table, written by their own replacements: this one's lock
    // goes first, or theirs would meet it.
    file.reset();
    // The rows in the food file's order, beside the records of their descriptions.
    std::map<std::string, const NutrientRow*> byKey;
    for (const NutrientRow& row : foods.NutrientRows()) byKey.emplace(row.description, &row);
    std::vector<NutrientRow> rows;
    RecordsByDescription newFoods;
    foods.VisitSorted([&](std::string_view record) {
      const std::string key = DescriptionKey(record);
      const auto found = byKey.find(key);
      if (found == byKey.end()) return;
      if (newFoods[key].empty()) rows.push_back(*found->second);
      newFoods[key].emplace_back(record);
    });
    const auto failure = WriteFoodsWithNutrients(
        output, force, std::move(rows), newFoods, [&write](FileReplacement& replacement) {
          write([&replacement](std::string_view piece) { replacement.Write(piece); });
        });
    if (failure) return Failed(self, *failure, io);
  }
  io.out << FoodCount(count) << " written to " << Printable(output) << "\n";
  if (count > kListReach)
    io.err << "nutrimap-kit import: warning: NUTRIMAP's list shows only the first "
           << FoodCount(kListReach) << "; the last " << GroupedDigits(count - kListReach)
           << " cannot be reached there\n";
  return kDone;
}

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::Csv | Files::Table};

constexpr Command kImport = {
    "import",
    "build a food file from a spreadsheet's foods (CSV)",
    "usage: nutrimap-kit import [--force] NUTRDB [FOODS.csv]\n"
    "       nutrimap-kit import --from sr|off NUTRDB TABLE [--portion household|100g]\n"
    "                           [--group LIST] [--words WORDS] [--limit N] [--force]\n",
    "Reads CSV, one food a line as description,kcal,fibre,carbohydrate,fat,protein (a header\n"
    "line of those names is skipped), from FOODS.csv or standard input, and writes the food\n"
    "file NUTRDB with the foods in NUTRIMAP's order. Descriptions are put in capitals; each\n"
    "value is rounded to its column (kcal whole; grams to two decimals under 10, one under\n"
    "100, whole above), a half rounded up. A line that cannot be taken stops the import,\n"
    "naming the line, and nothing is written. A header may name more columns, as export\n"
    "writes them: source and nutrients by their columns in NUTRDB.nutrients (sodium_mg,\n"
    "iron_mg; an empty cell is unknown), which go to the nutrient table NUTRDB.nutrients.\n"
    "\n"
    "With --from the foods come from a published food table instead, chosen, portioned and\n"
    "described by the rules of the bundled food file: sr, USDA's Standard Reference in its\n"
    "ASCII form (ABBREV.txt, and WEIGHT.txt beside it; TABLE is either file or their\n"
    "folder), or off, an Open Food Facts export (tab-separated). The options but --force\n"
    "go with --from alone, and are usda's. A damaged line of the table (fields missing or\n"
    "shifted, a number in another form, the file cut short) stops the import, naming the\n"
    "line, and nothing is written; --skip-bad leaves such lines out, counted.\n",
    kImportOptions,
    "Example (the foods out to a spreadsheet and, once edited there, back in):\n"
    "  nutrimap-kit export NUTRDB foods.csv\n"
    "  nutrimap-kit import --force NUTRDB foods.csv\n"
    "  nutrimap-kit import --from sr NUTRDB sr21/ --group 09,11\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
