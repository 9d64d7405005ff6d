// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// portion NUTRDB "DESCRIPTION" GRAMS [--label TEXT]: the food's values scaled to the new
// weight (food/food_portion.h), stored where F2 would store it; with --all GRAMS OUT every food of
// the file at that weight, as a new food file.
#include "kit/portion.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>

#include "base/cp437.h"
#include "food/food_import.h"
#include "food/food_portion.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"
#include "food/record_sort.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

constexpr int64_t kMostGrams = 99999000;
constexpr const char* kGrams = "weight in grams";

// The row of a food at its new weight (thousandths of a gram): the food's row scaled by new
// weight / old, keeping its source; nothing where the food has no row, its weight is not
// known, or the file holds more than one food of its description (foods of them: whose row
// is whose?).
std::optional<NutrientRow> ScaledRow(const NutrientRow* row, size_t foods,
                                     const std::string& record, const std::string& scaled,
                                     int64_t grams) {
  const std::optional<Portion> portion = PortionOf(DescriptionOf(record));
  if (row == nullptr || foods != 1 || !portion) return std::nullopt;
  return NutrientRow{
      DescriptionKey(scaled), row->source,
      Scaled(row->values, static_cast<double>(grams) / static_cast<double>(portion->grams))};
}

// Each record of the sort but those whose description the one before it has: two portions
// of one food that became the same food, of which the first in the food file is kept.
void VisitKept(RecordSort& sorted, const std::function<void(std::string_view, uint32_t)>& each) {
  std::string previous;
  sorted.Visit([&](std::string_view record, uint32_t n) {
    const std::string_view description = DescriptionOf(record);
    if (!previous.empty() && description == previous) return;
    previous.assign(description);
    each(record, n);
  });
}

// Every food at one weight, into a new food file. The records at the new weight go through a
// sort of bounded memory (food/record_sort.h), so a food file of any size takes a few
// megabytes; the nutrient table is read a line at a time, and each row read again when it is
// written.
int AllAtWeight(const std::string& foods, int64_t grams, const std::string& out, bool force,
                CommandIo& io) {
  const Command& self = kPortion;
  // Started first, so a refused OUT costs no reading; checked and locked from here on.
  std::unique_ptr<FileReplacement> output = StartOutput(self, out, force, FoodOutputChecks(), io);
  if (!output) return kFailed;
  RecordSort sorted;
  long weightless = 0;
  // The table a line at a time, each row's slot counting the foods of its description.
  IndexedNutrientTable table(NutrientTablePath(foods), [](const NutrientProblem&) {});
  FoodFile source;
  try {
    source.Open(foods, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
    for (long n = 1; n < source.EndMarkerRecord; ++n) {
      const std::string record = source.ReadFoodRecord(n);
      // One food of a row's description or more than one: a count that stops at two.
      if (IndexedNutrientTable::Slot* slot = table.Find(DescriptionKey(record)))
        slot->foods = std::min<uint32_t>(slot->foods, 1) + 1;
      if (!PortionOf(DescriptionOf(record))) {
        ++weightless;
        continue;
      }
      const WorkedRecord built = RecordAtWeight(record, grams, "");
      if (built.problem)
        return Failure(self, foods, "record " + std::to_string(n) + ": " + *built.problem, io);
      sorted.Add(built.record, static_cast<uint32_t>(n));
    }
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  } catch (const RecordSortError& error) {
    return Failure(self, out, error.what(), io);
  }
  long kept = 0;
  try {
    VisitKept(sorted, [&kept](std::string_view, uint32_t) { ++kept; });
  } catch (const RecordSortError& error) {
    return Failure(self, out, error.what(), io);
  }
  const long same = static_cast<long>(sorted.Count()) - kept;
  if (weightless > 0)
    io.err << "nutrimap-kit portion: warning: " << FoodCount(weightless)
           << " left out, whose portion gives no weight in grams\n";
  if (same > 0)
    io.err << "nutrimap-kit portion: warning: " << FoodCount(same)
           << " left out, the same food as an earlier one at this weight\n";
  if (kept == 0) return Failure(self, foods, "no food gives its weight", io);
  if (const auto problem = TooManyFoods(kept, force)) return Failure(self, out, *problem, io);
  // The food file goes with its table, through their own replacements, which check and lock
  // the files they replace: the early one's lock goes first, or theirs would meet it.
  output.reset();
  // Each kept food's row made again from its record in NUTRDB, as often as it is asked for.
  const RowsWithFoods rows = [&](const auto& each) {
    if (table.Rows() == 0) return;
    VisitKept(sorted, [&](std::string_view record, uint32_t n) {
      const std::string from = source.ReadFoodRecord(n);
      IndexedNutrientTable::Slot* slot = table.Find(DescriptionKey(from));
      if (slot == nullptr) return;
      const std::optional<NutrientRow> row = table.RowAt(*slot);
      if (auto scaled =
              ScaledRow(row ? &*row : nullptr, slot->foods, from, std::string(record), grams))
        each(*scaled, record);
    });
  };
  try {
    if (const auto failure =
            WriteFoodsWithNutrients(out, force, rows, [&sorted](FileReplacement& file) {
              VisitKept(sorted, [&file](std::string_view record, uint32_t) { file.Write(record); });
              file.Write(EndMarker);
            }))
      return Failed(self, *failure, io);
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  } catch (const RecordSortError& error) {
    return Failure(self, out, error.what(), io);
  }
  io.out << FoodCount(kept) << " written to " << Printable(out) << "\n";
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
    if (!grams)
      return UsageError(self, "--all " + *all + " " + NoAmount(*all, kMostGrams, kGrams), io);
    return AllAtWeight(a.rest[0], *grams, a.rest[1], force, io);
  }
  if (a.rest.size() != 3) return UsageError(self, "give the food file, the food and GRAMS", io);
  const std::string& foods = a.rest[0];
  const std::optional<int64_t> grams = AmountOf(a.rest[2], kMostGrams);
  if (!grams)
    return UsageError(self, a.rest[2] + " " + NoAmount(a.rest[2], kMostGrams, kGrams), io);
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
  const NutrientTable table = NutrientTable::ForFoodFile(foods);
  const auto named = held.find(DescriptionKey(record));
  const std::optional<NutrientRow> row =
      ScaledRow(table.Find(record), named == held.end() ? 0 : named->second.size(), record,
                built.record, *grams);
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
