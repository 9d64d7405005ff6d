// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// export NUTRDB [OUT.csv]: the foods in the file's order (food_export), with a warning for
// each food whose row an import would not give back as it is.
#include "kit/export.h"

#include <ostream>

#include "food/food_export.h"
#include "food/food_file.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kExport;
  const auto a = CommandArguments(self, args, 1, 2, io);
  if (!a) return kUsage;
  const std::vector<std::string>& rest = a->rest;
  FoodFile file;
  try {
    file.Open(rest[0], FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
  } catch (const FoodFileError& error) {
    return Failure(self, rest[0], ReasonOf(error, rest[0]), io);
  }
  const auto warn = [&io](const ExportDifference& d) {
    io.err << "nutrimap-kit export: warning: food " << d.food
           << " will not come back as it is: " << d.reason << "\n";
  };
  // With a nutrient table beside the food file, its columns go out too.
  const NutrientTable nutrients = NutrientTable::ForFoodFile(rest[0]);
  if (!nutrients.Unreadable().empty())
    return Failure(self, NutrientTablePath(rest[0]), nutrients.Unreadable(), io);
  for (const NutrientProblem& problem : nutrients.Problems())
    io.err << "nutrimap-kit export: warning: " << NutrientTablePath(rest[0]) << ": line "
           << problem.line << ": " << problem.reason << "\n";
  const NutrientTable* table = nutrients.Exists() ? &nutrients : nullptr;
  // The foods stream from the file to the output a block at a time.
  try {
    return WriteExport(
        self, rest[0], rest.size() == 2 ? &rest[1] : nullptr,
        [&](const Sink& sink) { ExportFoodFile(file, sink, warn, table); }, a->Has("--force"),
        FoodCount(file.EndMarkerRecord - 1), io);
  } catch (const FoodFileError& error) {
    return Failure(self, rest[0], ReasonOf(error, rest[0]), io);
  }
}

constexpr Option kOptions[] = {
    {"--force", "", "replace an existing OUT.csv"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::Csv};

constexpr Command kExport = {
    "export",
    "take a food file's foods out as CSV, for a spreadsheet",
    "usage: nutrimap-kit export [--force] NUTRDB [OUT.csv]\n",
    "Writes the foods of NUTRDB, in the file's order, as CSV (a header, then\n"
    "description,kcal,fibre,carbohydrate,fat,protein, UTF-8, CRLF line ends) to OUT.csv or\n"
    "standard output; import reads it back. A food that would not come back exactly as it\n"
    "is (a value with more decimals than the import keeps) is named in a warning. With a\n"
    "nutrient table beside NUTRDB (NUTRDB.nutrients) each row goes on with the food's\n"
    "source and nutrients, under their columns' names (sodium_mg), empty where unknown.\n",
    kOptions,
    "Example:\n"
    "  nutrimap-kit export NUTRDB foods.csv\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
