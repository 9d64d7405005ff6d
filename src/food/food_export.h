// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Taking foods out of a food file as the CSV nutrimap-kit import reads back: a header, then one
// row a food in the file's order (description in UTF-8, then kcal, fibre, carbohydrate, fat
// and protein per portion as plain decimals), quoted where RFC 4180 needs it, CRLF line
// ends. Records in, text out; a whole food file streams through in blocks of records, so
// an export of any size holds a constant amount of memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nutrimap {

class FoodFile;
class NutrientTable;
struct NutrientRow;

// The header row the import recognises, without its line end.
inline constexpr std::string_view kFoodCsvHeader =
    "description,kcal,fibre,carbohydrate,fat,protein";
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// A text field as every CSV of the program writes it (export, export-diet, report): in
// double quotes, inner quotes doubled, when it holds a comma, a quote or a line break; as it
// is otherwise. A text that a spreadsheet would take for a formula (one beginning with =, +,
// -, @, a tab or a carriage return, but a signed number such as -0.5) gets a leading ', and
// so does one that already begins with 's before such a character, so CsvText can give
// every text back as it was.
std::string CsvField(std::string_view text);
// The text of a field as CsvField wrote it, once its quotes are gone: one leading ' taken
// off where CsvField put it.
std::string_view CsvText(std::string_view field);

// A record's description as its CSV field: trailing spaces dropped, UTF-8, quoted as needed.
std::string DescriptionField(std::string_view record);

// One food's row, without its line end: the description with its trailing spaces dropped,
// as UTF-8, then the five values as ThousandthsText gives what the totals read in them
// ("  .5" is 0.5, " 1.0" 1, "1 2" 1, "   ." 0; a field of 4 holds no digit this loses).
std::string FoodCsvRow(std::string_view record);

// A food whose row an import would not give back byte for byte: its place in the list
// (from 1) and why.
struct ExportDifference {
  long food = 0;
  std::string reason;
};

// The foods that do not come back as they are: a value the import rounds to fewer decimals
// (.125 becomes .13), a value kept in a shape the import tidies (2. or .50), a description
// the import would change or refuse. The export holds their values all the same.
std::vector<ExportDifference> FoodsNotComingBack(const std::vector<std::string>& records);
// The same for one record: why it does not come back, or nothing.
std::optional<std::string> WhyNotComingBack(std::string_view record);

// The header and a row for every food of the open file, in its order, read thousands of
// records at a time and handed to write a block of rows at a time; differs hears of every
// food that would not come back as it is. With a nutrient table, the header goes on with
// source and every nutrient's column (kNutrientCsvHeader) and each row with the food's cells
// of the table (empty for a food without a row), as import reads them back. Throws what
// reading the file throws.
void ExportFoodFile(FoodFile& file, const std::function<void(std::string_view)>& write,
                    const std::function<void(const ExportDifference&)>& differs,
                    const NutrientTable* nutrients = nullptr);

// What the header of an export with nutrients adds to kFoodCsvHeader: ",source,saturated_fat_g,
// ...,water_g".
std::string NutrientCsvHeader();
// What a food's row adds: its row's source and values, or empty cells without a row.
std::string NutrientCsvCells(const NutrientRow* row);

}  // namespace nutrimap
