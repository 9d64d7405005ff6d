#include "food/food_export.h"

#include <array>

#include "food/food_import.h"
#include "food/food_record.h"
#include "ui/cp437.h"

namespace nutrimap {
namespace {

constexpr std::array<const char*, 5> kColumnNames = {"kcal", "fibre", "carbohydrate", "fat",
                                                     "protein"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimmedRight(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

std::string_view TrimmedLeft(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// How a field or description is named in a difference.
std::string Quoted(std::string_view text) {
  return "\"" + Cp437ToUtf8(text) + "\"";
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DecimalTextOfField(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::string whole;
  for (; i < field.size() && IsDigit(field[i]); ++i)
    if (!whole.empty() || field[i] != '0') whole += field[i];
  std::string fraction;
  if (i < field.size() && field[i] == '.')
    for (++i; i < field.size() && IsDigit(field[i]); ++i) fraction += field[i];
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole.empty()) whole = "0";
  return fraction.empty() ? whole : whole + "." + fraction;
}

std::string DescriptionField(std::string_view record) {
  return CsvField(Cp437ToUtf8(TrimmedRight(DescriptionOf(record))));
}

std::string FoodCsvRow(std::string_view record) {
  std::string row = DescriptionField(record);
  for (FoodColumn column : kFoodColumns) row += "," + DecimalTextOfField(FieldOf(record, column));
  return row;
}

std::string FoodsCsv(const std::vector<std::string>& records) {
  std::string csv(kFoodCsvHeader);
  csv += kCsvLineEnd;
  for (const std::string& record : records) {
    csv += FoodCsvRow(record);
    csv += kCsvLineEnd;
  }
  return csv;
}

std::vector<ExportDifference> FoodsNotComingBack(const std::vector<std::string>& records) {
  std::vector<ExportDifference> differences;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string& record = records[i];
    // The header keeps a food called DESCRIPTION... from being taken for one.
    const FoodImport back = ImportFoods(std::string(kFoodCsvHeader) + "\n" + FoodCsvRow(record));
    const long food = static_cast<long>(i) + 1;
    if (back.problem) {
      differences.push_back({food, "the import refuses it: " + back.problem->reason});
      continue;
    }
    const std::string& again = back.records.front();
    if (DescriptionOf(again) != DescriptionOf(record)) {
      differences.push_back(
          {food, "the description " + Quoted(TrimmedRight(DescriptionOf(record))) +
                     " comes back as " + Quoted(TrimmedRight(DescriptionOf(again)))});
      continue;
    }
    std::string reason;
    for (size_t k = 0; k < kFoodColumns.size() && reason.empty(); ++k) {
      const std::string_view was = FieldOf(record, kFoodColumns[k]);
      const std::string_view is = FieldOf(again, kFoodColumns[k]);
      if (was != is)
        reason = std::string(kColumnNames[k]) + " " + Quoted(TrimmedLeft(was)) + " comes back as " +
                 Quoted(TrimmedLeft(is));
    }
    if (reason.empty() && again != record)
      reason = "the gaps between its columns come back as spaces";
    if (!reason.empty()) differences.push_back({food, reason});
  }
  return differences;
}

}  // namespace nutrimap
