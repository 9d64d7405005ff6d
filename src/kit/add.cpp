// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// add NUTRDB WORDS... [--pick N]: the foods of the shipped USDA table that hold the words,
// made into records by the rules of the bundled food file (tables/select) and listed; the one
// picked (or the only one) is stored where F2 would store it, through the lock and the one
// safe replacement, unless the food file holds its description already.
#include "kit/add.h"

#include <cstdint>
#include <cstdio>
#include <ostream>

#include "base/cp437.h"
#include "food/food_file.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "kit/table_import.h"
#include "tables/select.h"
#include "tables/sr_table.h"

namespace nutrimap::kit {
namespace {

// The words of the arguments after the food file, split at spaces and commas as --words is.
std::vector<std::string> WordsOf(const std::vector<std::string>& rest) {
  std::vector<std::string> words;
  for (size_t i = 1; i < rest.size(); ++i)
    for (std::string& word : ListOf(rest[i])) words.push_back(std::move(word));
  return words;
}

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kAdd;
  const auto parsed = CommandArguments(self, args, 2, SIZE_MAX, io);
  if (!parsed) return kUsage;
  const Arguments& a = *parsed;
  const std::string& foods = a.rest[0];
  tables::Choice choice;
  choice.words = WordsOf(a.rest);
  if (choice.words.empty()) return UsageError(self, "give the words of the food to add", io);
  if (const std::string* portion = a.Value("--portion")) {
    if (*portion != "household" && *portion != "100g")
      return UsageError(self, "--portion is household or 100g, not " + *portion, io);
    choice.portion =
        *portion == "100g" ? tables::PortionRule::Hundred : tables::PortionRule::Household;
  }
  long pick = 0;
  if (const std::string* given = a.Value("--pick")) {
    const std::optional<int64_t> n = AmountOf(*given, int64_t{1000000} * 1000);
    if (!n || *n % 1000 != 0)
      return UsageError(self, "--pick takes a food's number, not " + *given, io);
    pick = static_cast<long>(*n / 1000);
  }

  // The food file is looked at before the table is searched, so that a diet or a missing
  // file given for it is refused before any food is listed as one to add to it.
  try {
    FoodFile given;
    given.Open(foods, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  std::string table;
  if (const std::string* named = a.Value("--table")) {
    table = *named;
  } else {
    table = ShippedUsdaTable();
    if (table.empty())
      return Failure(self, "usda-sr28.table",
                     "not installed beside the bundled NUTRDB (--table names another)", io);
  }
  std::string text;
  if (const auto problem = ReadAll(table, text, io)) return Failure(self, table, *problem, io);
  std::vector<tables::SourceFood> sources;
  try {
    sources = tables::ReadCompactTable(text);
  } catch (const tables::TableError& error) {
    return Failure(self, table, error.message, io);
  }
  const std::vector<std::string> records =
      tables::RecordsOf(sources, choice, sources.size()).records;
  if (records.empty())
    return Failure(self, table, "no food of the table holds all of those words", io);
  if (pick > static_cast<long>(records.size()))
    return UsageError(self,
                      "--pick " + std::to_string(pick) + ": " +
                          FoodCount(static_cast<long>(records.size())) + " hold those words",
                      io);
  if (pick == 0 && records.size() > 1) {
    for (size_t i = 0; i < records.size(); ++i) {
      char number[32];
      std::snprintf(number, sizeof number, "%5zu  ", i + 1);
      io.out << number << Cp437ToUtf8(records[i]) << "\n";
    }
    io.err << "nutrimap-kit add: " << FoodCount(static_cast<long>(records.size()))
           << " hold those words; --pick N adds the Nth\n";
    return kDone;
  }
  const std::string& record = records[pick == 0 ? 0 : static_cast<size_t>(pick - 1)];

  FoodFile file;
  if (const auto refused = OpenToAdd(self, file, foods, a.Has("--force"), io)) return *refused;
  try {
    const std::string_view description = DescriptionOf(record);
    if (const long held = RecordHolding(file, description))
      return Failure(self, foods, HeldAlready(description, held), io);
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  return AddFoodRecord(self, file, foods, record, io);
}

constexpr Option kOptions[] = {
    {"--pick", "N", "add the Nth food of the list"},
    {"--portion", "household|100g", "the food's portion: its household measure, or 100 g"},
    {"--table", "FILE", "another compact table than the one installed"},
    {"--force", "", "add to a food file of 2,499 foods"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::None};

constexpr Command kAdd = {
    "add",
    "add one food of the shipped USDA table, found by its words",
    "usage: nutrimap-kit add [--force] NUTRDB WORD... [--pick N] [--portion household|100g]\n"
    "                        [--table FILE]\n",
    "Finds the foods of the USDA table the program ships (SR28) whose description holds every\n"
    "word, in any of its spellings (as usda chooses foods by their words), each made into a\n"
    "record by the rules of the bundled food file. When one food holds them, or with --pick N,\n"
    "that food is added to NUTRDB where F2 would put it; otherwise the foods are listed,\n"
    "numbered for --pick, and nothing is written. A food whose description NUTRDB holds\n"
    "already is refused, naming its record.\n",
    kOptions,
    "Examples:\n"
    "  nutrimap-kit add NUTRDB peppers sweet red raw\n"
    "  nutrimap-kit add NUTRDB tomatoes red canned --pick 2\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
