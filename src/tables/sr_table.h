// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// USDA's Standard Reference in its published ASCII form, and the compact form of it the
// program ships. ABBREV.txt holds one food a line, its fields split by `^` and its text fields
// in `~` (~09003~^~APPLES,RAW,WITH SKIN~^85.56^52^...); the first nine fields (number,
// description, water, kcal, protein, fat, ash, carbohydrate by difference, fibre) and the last
// five (two household measures, each a weight and its text, then the refuse) stand in the same
// places in every release, whatever lies between them (51 fields in SR21, 53 in SR28).
// WEIGHT.txt holds every household measure of a food, one a line: number, sequence, amount,
// measure, grams (~09003~^1^1^~cup, quartered or chopped~^125^^).
//
// ABBREV.txt of SR28 (53 fields a line) also gives the nutrients of food/nutrients.h, at the
// places named there; of another release they stay unknown.
//
// The compact table (`usda` reads it, installed beside the bundled NUTRDB) keeps only what a
// food record and its nutrient row need, in the same notation: a first line naming it, its
// version and the nutrients it carries (~NUTRIMAP USDA TABLE~^2^saturated_fat_g^...), then per
// food its number, description, kcal, fibre, carbohydrate, fat and protein per 100 g, the
// named nutrients per 100 g, and its measures as weight and text pairs (those with a weight:
// no other makes a portion). A table of version 1 carries no nutrient.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tables/subset.h"

namespace nutrimap::tables {

// A table that cannot be read: the line and what is wrong with it.
struct TableError {
  std::string message;
};

// The damaged lines a reader left out, when asked to rather than refuse the table: how many,
// and the first one's "line N: what is wrong".
struct BadLines {
  long count = 0;
  std::string first;
};

// Hands each line of a table's text to take, with its number from 1. A line take refuses
// (TableError), and a last line the text does not end (a file cut short), refuse the whole
// table; with skip they are left out and counted there instead.
void ForEachTableLine(std::string_view text, BadLines* skip,
                      const std::function<void(std::string_view row, int line)>& take);

// The foods of an ABBREV.txt text, each with its two measures. A line with another number of
// fields than the file's first, a text field (number, description, measure) not in ~, or a
// number in another form than USDA writes (12.5) is damaged. Throws TableError, or with skip
// leaves damaged lines out (ForEachTableLine).
std::vector<SourceFood> ReadSrAbbrev(std::string_view text, BadLines* skip = nullptr);

// The measures of a WEIGHT.txt text by NDB number, each food's in its sequence order.
// Damaged lines as for ReadSrAbbrev.
std::map<std::string, std::vector<Measure>> ReadSrWeights(std::string_view text,
                                                          BadLines* skip = nullptr);

// The foods with the measures of WEIGHT.txt in place of ABBREV's two, where it lists any.
void TakeWeights(std::vector<SourceFood>& foods,
                 const std::map<std::string, std::vector<Measure>>& weights);

// The compact table of the foods, and the foods of a compact table (throws TableError).
std::string CompactTable(const std::vector<SourceFood>& foods);
std::vector<SourceFood> ReadCompactTable(std::string_view text);

}  // namespace nutrimap::tables
