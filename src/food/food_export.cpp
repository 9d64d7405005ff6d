#include "food/food_export.h"

#include <array>

#include "food/food_import.h"
#include "food/food_record.h"
#include "food/thousandths.h"
#include "ui/cp437.h"
#include "ui/trim.h"

namespace nutrimap {
namespace {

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

std::string DescriptionField(std::string_view record) {
  return CsvField(Cp437ToUtf8(TrimmedRight(DescriptionOf(record))));
}

std::string FoodCsvRow(std::string_view record) {
  std::string row = DescriptionField(record);
  for (FoodColumn column : kFoodColumns)
    row += "," + ThousandthsText(ReadThousandths(FieldOf(record, column)));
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
        reason = std::string(kFoodColumnNames[k]) + " " + Quoted(TrimmedLeft(was)) +
                 " comes back as " + Quoted(TrimmedLeft(is));
    }
    if (reason.empty() && again != record)
      reason = "the gaps between its columns come back as spaces";
    if (!reason.empty()) differences.push_back({food, reason});
  }
  return differences;
}

}  // namespace nutrimap
