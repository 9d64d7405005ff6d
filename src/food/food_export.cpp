// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_export.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "food/food_file.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"

namespace nutrimap {
namespace {

// Foods read from the food file at a time by an export: 320 KB.
constexpr long kExportBlock = 4096;

// How a field or description is named in a difference.
std::string Quoted(std::string_view text) {
  return "\"" + Cp437ToUtf8(text) + "\"";
}

}  // namespace

namespace {

// A signed decimal number (-0.5, +12): a spreadsheet takes it as the number it is.
bool IsSignedNumber(std::string_view text) {
  // A sign alone is no number, so "-" and "+" stay formulas to LooksLikeFormula.
  if (text.size() < 2 || (text[0] != '-' && text[0] != '+')) return false;
  text.remove_prefix(1);
  const size_t point = text.find('.');
  const auto digits = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (point == std::string_view::npos) return digits(text);
  // An empty part counts as digits, so "-.5" and "+5." pass; the size test keeps out "-.", where
  // both parts are empty. A second point fails in the part after the first.
  return text.size() > 1 && digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

// Whether a spreadsheet would take the text, once its leading 's are passed, for a formula.
bool LooksLikeFormula(std::string_view text) {
  const size_t first = text.find_first_not_of('\'');
  // The number test sees the whole text, leading 's included: "-5" is a number and stays bare, but
  // "'-5" is not, so CsvField writes it as "''-5" and CsvText can tell the two apart.
  if (first == std::string_view::npos || IsSignedNumber(text)) return false;
  const char c = text[first];
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

}  // namespace

std::string_view CsvText(std::string_view field) {
  // Uses the same test as CsvField, so the two must change together: "'=1" gives "=1", while
  // "'tis" keeps its mark because no formula character follows it.
  if (field.starts_with('\'') && LooksLikeFormula(field)) field.remove_prefix(1);
  return field;
}

std::string CsvField(std::string_view bare) {
  // The ' goes on before the quoting, so it ends up inside the quotes: =A,1 is written as "'=A,1".
  std::string text = LooksLikeFormula(bare) ? "'" + std::string(bare) : std::string(bare);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DescriptionField(std::string_view record) {
  return CsvField(Cp437ToUtf8(TrimmedRight(DescriptionOf(record))));
}

std::string FoodCsvRow(std::string_view record) {
  std::string row = DescriptionField(record);
  for (FoodColumn column : kFoodColumns)
    row += "," + ThousandthsText(ReadThousandths(FieldOf(record, column)));
  return row;
}

// Sends the food's row through ImportFoods itself and compares the record it returns. Only the
// first difference is reported: a refusal, then the description, then the columns in order, then
// the remaining bytes.
std::optional<std::string> WhyNotComingBack(std::string_view record) {
  // The header keeps a food called DESCRIPTION... from being taken for one.
  const FoodImport back = ImportFoods(std::string(kFoodCsvHeader) + "\n" + FoodCsvRow(record));
  if (back.problem) return "the import refuses it: " + back.problem->reason;
  const std::string& again = back.records.front();
  if (DescriptionOf(again) != DescriptionOf(record))
    return "the description " + Quoted(TrimmedRight(DescriptionOf(record))) + " comes back as " +
           Quoted(TrimmedRight(DescriptionOf(again)));
  for (size_t k = 0; k < kFoodColumns.size(); ++k) {
    const std::string_view was = FieldOf(record, kFoodColumns[k]);
    const std::string_view is = FieldOf(again, kFoodColumns[k]);
    if (was != is)
      return std::string(kFoodColumnNames[k]) + " " + Quoted(TrimmedLeft(was)) + " comes back as " +
             Quoted(TrimmedLeft(is));
  }
  // Description and columns have matched by now, so only bytes outside those fields can differ.
  if (again != record) return "the gaps between its columns come back as spaces";
  return std::nullopt;
}

std::vector<ExportDifference> FoodsNotComingBack(const std::vector<std::string>& records) {
  std::vector<ExportDifference> differences;
  for (size_t i = 0; i < records.size(); ++i)
    if (auto reason = WhyNotComingBack(records[i]))
      differences.push_back({static_cast<long>(i) + 1, *reason});
  return differences;
}

std::string NutrientCsvHeader() {
  std::string header = ",source";
  for (const Nutrient& nutrient : kNutrients) header += "," + std::string(nutrient.key);
  return header;
}

std::string NutrientCsvCells(const NutrientRow* row) {
  // One comma for source and one for each nutrient, since every cell brings its own leading comma;
  // the row stays as wide as the header.
  if (row == nullptr) return std::string(kNutrientCount + 1, ',');
  std::string cells = "," + CsvField(row->source);
  for (const std::optional<double>& value : row->values) {
    cells += ',';
    // A missing value leaves its cell empty, which keeps it distinct from a stored 0.
    if (value) cells += NutrientValueText(*value);
  }
  return cells;
}

void ExportFoodFile(FoodFile& file, const std::function<void(std::string_view)>& write,
                    const std::function<void(const ExportDifference&)>& differs,
                    const NutrientTable* nutrients) {
  std::string csv(kFoodCsvHeader);
  if (nutrients != nullptr) csv += NutrientCsvHeader();
  csv += kCsvLineEnd;
  const long foods = file.EndMarkerRecord - 1;
  for (long first = 1; first <= foods; first += kExportBlock) {
    // The last block may be short: with 5000 foods the second starts at 4097 and holds 904.
    const long count = std::min(kExportBlock, foods - first + 1);
    const std::string records = file.ReadFoodRecords(first, count);
    for (long k = 0; k < count; ++k) {
      // The view is taken before substr, which on the string itself would return a temporary and
      // leave record dangling.
      const std::string_view record =
          std::string_view(records).substr(static_cast<size_t>(k) * kRecordLength, kRecordLength);
      if (auto reason = WhyNotComingBack(record)) differs({first + k, *reason});
      csv += FoodCsvRow(record);
      if (nutrients != nullptr) csv += NutrientCsvCells(nutrients->Find(record));
      csv += kCsvLineEnd;
    }
    write(csv);
    csv.clear();
  }
  // Text is left here only when the loop never ran, so a file without foods still gets its header.
  if (!csv.empty()) write(csv);
}

}  // namespace nutrimap
