// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// portion NUTRDB "DESCRIPTION" GRAMS [--label TEXT]: the food's values scaled to the new
// weight (food/food_portion.h), stored where F2 would store it; with --all GRAMS OUT every food of
// the file at that weight, as a new food file.
#include "kit/portion.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>

#include "base/cp437.h"
#include "food/food_import.h"
#include "food/food_portion.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

constexpr int64_t kMostGrams = 99999000;

// The row of a food at its new weight (thousandths of a gram): the food's row scaled by new
// weight / old, keeping its source; nothing where the food has no row, its weight is not
// known, or the file holds more than one food of its description (whose row is whose?).
std::optional<NutrientRow> ScaledRow(const NutrientTable& table, const RecordsByDescription& held,
                                     const std::string& record, const std::string& scaled,
                                     int64_t grams) {
  const std::string key = DescriptionKey(record);
  const auto found = held.find(key);
  const NutrientRow* row = table.Find(key);
  const std::optional<Portion> portion = PortionOf(DescriptionOf(record));
  if (row == nullptr || found == held.end() || found->second.size() != 1 || !portion)
    return std::nullopt;
  return NutrientRow{
      DescriptionKey(scaled), row->source,
      Scaled(row->values, static_cast<double>(grams) / static_cast<double>(portion->grams))};
}

// Every food at one weight, into a new food file.
int AllAtWeight(const std::string& foods, int64_t grams, const std::string& out, bool force,
                CommandIo& io) {
  const Command& self = kPortion;
  // Started first, so a refused OUT costs no reading; checked and locked from here on.
  std::unique_ptr<FileReplacement> output = StartOutput(self, out, force, {}, io);
  if (!output) return kFailed;
  std::vector<std::string> records;
  std::vector<std::optional<NutrientRow>> scaled;  // beside each record
  std::set<std::string> descriptions;
  long weightless = 0;
  long same = 0;
  const NutrientTable table = NutrientTable::ForFoodFile(foods);
  try {
    FoodFile file;
    file.Open(foods, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
    const RecordsByDescription held = FoodsNamed(file, KeysOf(table.Rows()));
    for (long n = 1; n < file.EndMarkerRecord; ++n) {
      const std::string record = file.ReadFoodRecord(n);
      if (!PortionOf(DescriptionOf(record))) {
        ++weightless;
        continue;
      }
      const WorkedRecord built = RecordAtWeight(record, grams, "");
      if (built.problem)
        return Failure(self, foods, "record " + std::to_string(n) + ": " + *built.problem, io);
      // Two portions of one food become the same food: the first is kept.
      if (!descriptions.insert(std::string(DescriptionOf(built.record))).second) {
        ++same;
        continue;
      }
      records.push_back(built.record);
      scaled.push_back(ScaledRow(table, held, record, built.record, grams));
    }
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  if (weightless > 0)
    io.err << "nutrimap-kit portion: warning: " << FoodCount(weightless)
           << " left out, whose portion gives no weight in grams\n";
  if (same > 0)
    io.err << "nutrimap-kit portion: warning: " << FoodCount(same)
           << " left out, the same food as an earlier one at this weight\n";
  if (records.empty()) return Failure(self, foods, "no food gives its weight", io);
  if (const auto problem = TooManyFoods(static_cast<long>(records.size()), force))
    return Failure(self, out, *problem, io);
  // The records in the food file's order, each row beside its own.
  std::vector<size_t> order(records.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(),
            [&records](size_t a, size_t b) { return RecordBefore(records[a], records[b]); });
  std::vector<std::string> sorted;
  std::vector<NutrientRow> rows;
  for (size_t k : order) {
    sorted.push_back(records[k]);
    if (scaled[k]) rows.push_back(*scaled[k]);
  }
  // The food file goes with its table, through their own replacements, which check and lock
  // the files they replace: the early one's lock goes first, or theirs would meet it.
  output.reset();
  if (const auto failure = WriteFoodsWithNutrients(out, force, sorted, std::move(rows)))
    return Failed(self, *failure, io);
  io.out << FoodCount(static_cast<long>(records.size())) << " written to " << Printable(out)
         << "\n";
  return kDone;
}

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kPortion;
  const auto parsed = CommandArguments(self, args, 2, 3, io);
  if (!parsed) return kUsage;
  const Arguments& a = *parsed;
  const bool force = a.Has("--force");
  if (const std::string* all = a.Value("--all")) {
    if (a.rest.size() != 2) return UsageError(self, "give the food file and OUT with --all", io);
    if (a.Value("--label") != nullptr) return UsageError(self, "--label goes with one food", io);
    const std::optional<int64_t> grams = AmountOf(*all, kMostGrams);
    if (!grams) return UsageError(self, "--all " + *all + " is no weight in grams", io);
    return AllAtWeight(a.rest[0], *grams, a.rest[1], force, io);
  }
  if (a.rest.size() != 3) return UsageError(self, "give the food file, the food and GRAMS", io);
  const std::string& foods = a.rest[0];
  const std::optional<int64_t> grams = AmountOf(a.rest[2], kMostGrams);
  if (!grams) return UsageError(self, a.rest[2] + " is no weight in grams", io);
  std::string label;
  if (const std::string* given = a.Value("--label")) {
    label = DescriptionFromUtf8(*given);
    if (label.empty() || !IsTypableText(label))
      return UsageError(self, "--label holds a character no one could type", io);
  }
  std::string wanted = DescriptionFromUtf8(a.rest[1]);
  wanted.resize(kDescriptionLength, ' ');

  FoodFile file;
  if (const auto refused = OpenToAdd(self, file, foods, force, io)) return *refused;
  std::string record;
  RecordsByDescription held;
  try {
    record = RecordsNamed(file, {wanted}).at(wanted);
    held = FoodsNamed(file, {DescriptionKey(wanted)});
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  if (record.empty())
    return Failure(self, foods,
                   "no food \"" + a.rest[1] + "\" (nutrimap-kit find lists descriptions)", io);
  // At its own weight the food is the one already there.
  if (const std::optional<Portion> own = PortionOf(DescriptionOf(record));
      own && own->grams == *grams)
    return Failure(self, foods,
                   "\"" + a.rest[1] + "\": " + a.rest[2] + " g is the food's own weight", io);
  const WorkedRecord built = RecordAtWeight(record, *grams, label);
  if (built.problem) return Failure(self, foods, "\"" + a.rest[1] + "\": " + *built.problem, io);
  try {
    if (const long already = RecordHolding(file, DescriptionOf(built.record)))
      return Failure(self, foods, HeldAlready(DescriptionOf(built.record), already), io);
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  const std::optional<NutrientRow> row =
      ScaledRow(NutrientTable::ForFoodFile(foods), held, record, built.record, *grams);
  return AddFoodRecord(self, file, foods, built.record, row ? &*row : nullptr, io);
}

constexpr Option kOptions[] = {
    {"--label", "TEXT", "the portion's name before its weight"},
    {"--all", "GRAMS", "every food at this weight, into OUT"},
    {"--force", "", "add to a food file of 2,499 foods; replace an existing OUT"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::None};

constexpr Command kPortion = {
    "portion",
    "add a food again for another weight, or make a food file at one weight",
    "usage: nutrimap-kit portion [--force] NUTRDB \"DESCRIPTION\" GRAMS [--label TEXT]\n"
    "       nutrimap-kit portion [--force] NUTRDB --all GRAMS OUT\n",
    "The food of NUTRDB named DESCRIPTION, whose portion carries its weight (\"(1 CUP, 125G)\"),\n"
    "is added again for GRAMS grams: its values scaled by GRAMS / its weight and rounded as\n"
    "the import rounds, its description ending in the new portion, \"(100G)\", or \"(1 SLICE,\n"
    "30G)\" with --label \"1 SLICE\". The new food goes where F2 would put it; it is refused\n"
    "at the food's own weight, and where NUTRDB holds its description already (naming the\n"
    "record). With --all every food of NUTRDB is written at GRAMS grams to the new food file\n"
    "OUT (foods whose portion gives no weight are left out, and counted). A food's row of the\n"
    "nutrient table (NUTRDB.nutrients) is scaled the same way, into the new food's row.\n",
    kOptions,
    "Examples:\n"
    "  nutrimap-kit portion NUTRDB \"CHEESE, CHEDDAR (1 CUP, 132G)\" 40\n"
    "  nutrimap-kit portion NUTRDB \"CHEESE, CHEDDAR (1 CUP, 132G)\" 30 \\\n"
    "      --label \"1 SLICE\"\n"
    "  nutrimap-kit portion NUTRDB --all 100 PER100G\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
