// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// One food as the food file holds it: 80 code page 437 characters. Columns 1-56 the
// description, then kcal (3 wide) and fibre, carbohydrate, fat and protein in grams (4 wide
// each), every value right-aligned after one separating space, in NormaliseNumberText form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nutrimap {

constexpr int kRecordLength = 80;
constexpr int kDescriptionLength = 56;

enum class FoodColumn { Energy, Fibre, Carbohydrate, Fat, Protein };
constexpr std::array<FoodColumn, 5> kFoodColumns = {FoodColumn::Energy, FoodColumn::Fibre,
                                                    FoodColumn::Carbohydrate, FoodColumn::Fat,
                                                    FoodColumn::Protein};

// The columns' names in CSV headers and in messages: kcal, fibre, carbohydrate, fat, protein.
constexpr std::array<std::string_view, 5> kFoodColumnNames = {"kcal", "fibre", "carbohydrate",
                                                              "fat", "protein"};

// Where a value stands in the record: first column (from 1) and width.
struct ColumnSpan {
  int start;
  int width;
};
ColumnSpan SpanOf(FoodColumn column);

std::string_view DescriptionOf(std::string_view record);
// The description without its portion and the spaces before it: "FLOUR" of "FLOUR (1 CUP,
// 125G)"; a description that ends in no ")" is the whole of it, its trailing spaces dropped.
std::string_view WithoutPortion(std::string_view description);
std::string_view FieldOf(std::string_view record, FoodColumn column);

// A record from a description (padded or cut to 56) and five value texts, each normalised
// to its column's width. values are in the order of kFoodColumns.
std::string BuildFoodRecord(std::string_view description, const std::array<std::string, 5>& values);

// A value rounded to what its column holds, as stored: kcal whole; grams with two decimals
// under 10, one under 100, whole from 100. Empty when the value is negative, not a number,
// or too large for the column (kcal above 999, grams above 9999).
std::optional<std::string> ColumnTextFor(double value, FoodColumn column);

// The same for the exact value numerator / denominator (numerator >= 0, denominator > 0),
// rounded half up: the way a value worked out in thousandths is stored.
std::optional<std::string> ColumnTextForQuotient(int64_t numerator, int64_t denominator,
                                                 FoodColumn column);

// A record built from values, or why one value does not fit its column ("kcal 1200 does
// not fit its column (999 at most)").
struct WorkedRecord {
  std::string record;
  std::optional<std::string> problem;
};

// The record of a description (stored as given, cut or padded to 56) and five values per
// portion in the order of kFoodColumns, each rounded to its column as ColumnTextFor rounds.
WorkedRecord FoodRecordFor(std::string_view description, const std::array<double, 5>& values);

// The same for the exact values numerators[k] / denominator, as ColumnTextForQuotient rounds.
WorkedRecord FoodRecordOfQuotients(std::string_view description,
                                   const std::array<int64_t, 5>& numerators, int64_t denominator);

// The text with its letters a to z in capitals, as every typed letter is stored.
std::string InCapitals(std::string text);

// True when every character of the text is one a user can type into a description.
bool IsTypableText(std::string_view text);

}  // namespace nutrimap
