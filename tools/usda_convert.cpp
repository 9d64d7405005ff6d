// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// usda-convert: builds the bundled food database NUTRDB from data/usda_sr28_subset.tsv, the
// fields of USDA SR28 that tools/extract_usda_subset.py takes out of full.json, with the
// measures of data/usda_sr21_measures.tsv added to its foods' own where --measures names it.
//
//   usda-convert SUBSET.tsv OUTPUT [--measures MEASURES] [--list] [--listing LISTING]
//                [--table TABLE]
//
// It prints a report of what it kept and left out (with --list also every food kept, with
// its NDB number, every description it shortened and every food that lost its description
// to another) and writes OUTPUT in one step through the record building of nutrimap-kit import,
// after its nutrient table OUTPUT.nutrients (food/nutrient_table.h).
// With --listing it also writes LISTING, the foods of OUTPUT as text, one record a line in
// the file's order (data/bundled_foods.txt, checked in so that a change shows as a diff).
// With --table it also writes TABLE, every food of the subset in the compact form that
// nutrimap-kit usda reads (tables/sr_table.h), installed beside NUTRDB.
//
// Which foods are kept: tables/select.h; what their records hold: tables/food.h; how a long
// description is shortened: tables/shorten.h.

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/counted.h"
#include "base/cp437.h"
#include "food/food_import.h"
#include "food/nutrient_table.h"
#include "platform/file_replacement.h"
#include "tables/select.h"
#include "tables/sr_table.h"

namespace nutrimap::tables {
namespace {

// The records as text, one a line, as the food file holds them.
void WriteListing(const std::string& path, const std::vector<std::string>& records) {
  FileReplacement listing(path);
  for (const std::string& record : records) listing.Write(Cp437ToUtf8(record) + "\n");
  listing.Commit();
}

void WriteTable(const std::string& path, const std::vector<SourceFood>& sources) {
  FileReplacement table(path);
  table.Write(CompactTable(sources));
  table.Commit();
}

std::optional<std::string> TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "usda-convert: cannot read " << path << "\n";
    return std::nullopt;
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Run(const std::string& subsetPath, const std::string& measuresPath,
        const std::string& outputPath, bool list, const std::string& listingPath,
        const std::string& tablePath) {
  const std::optional<std::string> text = TextOf(subsetPath);
  if (!text) return 1;
  std::vector<SourceFood> sources = ReadSubset(*text);
  if (!measuresPath.empty()) {
    const std::optional<std::string> measures = TextOf(measuresPath);
    if (!measures) return 1;
    AddMeasures(sources, *measures);
  }
  if (!tablePath.empty()) WriteTable(tablePath, sources);

  Candidates candidates = CandidatesOf(sources);
  std::map<std::string, int>& leftOut = candidates.leftOut;
  const Selection selection = Select(candidates.foods);
  leftOut["with the description of a better ranked food but for the portion"] =
      static_cast<int>(selection.lost.size());
  std::vector<const Food*> kept = selection.kept;
  const std::vector<const Food*>& lost = selection.lost;
  const size_t staples = selection.staples;
  const size_t eligible = selection.eligible;

  std::vector<std::string> records;
  std::array<int, 5> missing{};
  std::map<PortionFrom, int> portions;
  std::map<Shortening, int> shortenings;
  std::map<std::string, int> byGroup;
  int putBack = 0;
  for (const Food* food : kept) {
    putBack += food->partsPutBack;
    records.push_back(food->record);
    for (size_t k = 0; k < missing.size(); ++k)
      if (!food->source->per100[k]) ++missing[k];
    ++portions[food->portionFrom];
    ++shortenings[food->shortening];
    ++byGroup[food->group];
  }
  SortFoodRecords(records);
  // The nutrient table beside it, in the food file's order: first, as every writer does.
  std::vector<const Food*> inOrder = kept;
  std::sort(inOrder.begin(), inOrder.end(),
            [](const Food* a, const Food* b) { return RecordBefore(a->record, b->record); });
  std::vector<NutrientRow> rows;
  std::array<int, kNutrientCount> unknown{};
  for (const Food* food : inOrder) {
    rows.push_back(NutrientRowOf(*food, true));
    for (size_t n = 0; n < kNutrientCount; ++n) unknown[n] += !rows.back().values[n];
  }
  const std::string nutrientsPath = NutrientTablePath(outputPath);
  WriteNutrientTable(nutrientsPath, rows);
  WriteFoodFile(outputPath, FoodFileBytes(records), true);
  if (!listingPath.empty()) WriteListing(listingPath, records);

  // Every count of the log said as the kit's messages say theirs: grouped, singular for one.
  const auto n = [](auto count) { return GroupedDigits(static_cast<long>(count)); };
  const auto counted = [](auto count, std::string_view one, std::string_view many) {
    return Counted(static_cast<long>(count), one, many);
  };
  std::cout << "usda-convert: " << counted(sources.size(), "USDA SR28 food", "USDA SR28 foods")
            << " read from " << subsetPath << "\n  left out:";
  const char* separator = " ";
  for (const auto& [reason, count] : leftOut) {
    std::cout << separator << counted(count, reason, reason);
    separator = ", ";
  }
  std::cout << "\n  kept " << n(kept.size()) << " of "
            << counted(eligible, "eligible food", "eligible foods") << " ("
            << counted(staples, "staple", "staples") << "); by group:";
  for (const auto& [group, count] : byGroup) std::cout << " " << group << ":" << n(count);
  std::cout << "\n  portions: " << n(portions[PortionFrom::Measure1]) << " first measure, "
            << n(portions[PortionFrom::Measure2]) << " another measure, "
            << n(portions[PortionFrom::Hundred]) << " 100 g"
            << "\n  descriptions shortened: " << n(shortenings[Shortening::Abbreviated])
            << " abbreviated, " << n(shortenings[Shortening::NotesDropped])
            << " with notes and asides dropped, " << n(shortenings[Shortening::WordsDropped])
            << " with words of the middle parts dropped, " << n(shortenings[Shortening::Cut])
            << " cut"
            << "\n  described again to tell them from foods differing only in portion: "
            << n(putBack) << " kept (" << n(candidates.toldApart) << " of all)"
            << "\n  missing values of the kept foods, stored as 0: kcal " << n(missing[0])
            << ", fibre " << n(missing[1]) << ", carbohydrate " << n(missing[2]) << ", fat "
            << n(missing[3]) << ", protein " << n(missing[4]) << "\n  wrote "
            << counted(records.size(), "food", "foods") << " to " << outputPath
            << "\n  wrote their nutrients to " << nutrientsPath << "; unknown:";
  for (size_t k = 0; k < kNutrientCount; ++k)
    if (unknown[k] != 0) std::cout << " " << kNutrients[k].name << " " << n(unknown[k]);
  std::cout << "\n";
  if (!listingPath.empty()) std::cout << "  listed them in " << listingPath << "\n";
  if (!tablePath.empty()) std::cout << "  wrote the compact table " << tablePath << "\n";
  if (list) {
    std::sort(kept.begin(), kept.end(),
              [](const Food* a, const Food* b) { return a->source->ndb < b->source->ndb; });
    for (const Food* food : kept)
      std::cout << food->source->ndb << "  " << Cp437ToUtf8(food->record) << "\n";
    for (const Food* food : kept)
      if (food->shortening != Shortening::None)
        std::cout << "shortened: " << food->source->description << "  ->  "
                  << Cp437ToUtf8(food->description) << "\n";
    for (const Food* food : lost)
      std::cout << "lost its description: " << food->source->ndb << "  "
                << food->source->description << "  ->  " << Cp437ToUtf8(food->description) << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace nutrimap::tables

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool list = std::erase(args, "--list") > 0;
  const auto valueOf = [&args](const std::string& name) {
    std::string value;
    const auto option = std::find(args.begin(), args.end(), name);
    if (option != args.end() && option + 1 != args.end()) {
      value = *(option + 1);
      args.erase(option, option + 2);
    }
    return value;
  };
  const std::string listing = valueOf("--listing");
  const std::string table = valueOf("--table");
  const std::string measures = valueOf("--measures");
  if (args.size() != 2) {
    std::cerr << "usage: usda-convert SUBSET.tsv OUTPUT [--measures MEASURES] [--list] "
                 "[--listing LISTING] [--table TABLE]\n";
    return 2;
  }
  try {
    return nutrimap::tables::Run(args[0], measures, args[1], list, listing, table);
  } catch (const nutrimap::tables::SubsetError& error) {
    std::cerr << "usda-convert: " << args[0] << ": " << error.message << "\n";
  } catch (const nutrimap::FoodWriteError& error) {
    std::cerr << "usda-convert: " << error.what() << "\n";
  } catch (const nutrimap::FileReplaceError& error) {
    std::cerr << "usda-convert: " << error.what() << "\n";
  }
  return 1;
}
