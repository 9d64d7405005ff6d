// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit/quantity_lines.h"

#include <map>
#include <set>

#include "base/cp437.h"
#include "base/trim.h"
#include "diet/diet_export.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

// export-diet's header, split into its fields.
size_t ExportedFields() {
  // One more field than commas, so the count holds only while no column name in the header has a
  // comma of its own.
  size_t fields = 1;
  for (char c : kDietCsvHeader) fields += c == ',' ? 1 : 0;
  return fields;
}

}  // namespace

// Works in two passes: every line is checked and its description gathered first, then one call
// looks them all up. The first bad line ends the reading. A food not found leaves the lines before
// it in the result, so look at problem before lines. A FoodFileError from the lookup goes through
// to the caller.
QuantityLines ReadQuantityLines(std::string_view text, FoodFile& file) {
  QuantityLines out;
  const CsvParse csv = ParseCsv(text);
  if (csv.problem) {
    out.problem = "line " + std::to_string(csv.problem->line) + ": " + csv.problem->reason;
    return out;
  }
  struct Wanted {
    int line;
    int64_t quantity;
    std::string description;
  };
  std::vector<Wanted> wanted;
  std::set<std::string> descriptions;
  size_t fields = 2;
  for (const CsvRow& row : csv.rows) {
    const std::string where = "line " + std::to_string(row.line) + ": ";
    if (row.line == 1 && !row.fields.empty() && InCapitals(row.fields[0]) == "QUANTITY") {
      // A header of any other width is skipped too, but the lines after it must still have two
      // fields.
      if (row.fields.size() == ExportedFields()) fields = row.fields.size();
      continue;
    }
    // export-diet's last row: its totals under an empty quantity.
    if (fields > 2 && row.fields.size() == fields && row.fields[0].empty() &&
        row.fields[1] == "TOTALS")
      continue;
    if (row.fields.size() != fields) {
      out.problem = where + "a line is quantity,description";
      return out;
    }
    const std::optional<int64_t> quantity = AmountOf(row.fields[0], 9999000);
    if (!quantity) {
      out.problem = where + "quantity \"" + row.fields[0] + "\" is not a number of portions";
      return out;
    }
    std::string description = DescriptionFromUtf8(row.fields[1]);
    // Padded with spaces, or cut, to the stored width, since RecordsNamed compares whole
    // description columns.
    description.resize(kDescriptionLength, ' ');
    wanted.push_back({row.line, *quantity, description});
    descriptions.insert(description);
  }
  const std::map<std::string, std::string> records = RecordsNamed(file, descriptions);
  for (const Wanted& line : wanted) {
    // The at() finds every key: RecordsNamed answers a description not held with an empty record.
    // Lines repeating a food each keep their own entry.
    const std::string& record = records.at(line.description);
    if (record.empty()) {
      out.problem = "line " + std::to_string(line.line) + ": no food \"" +
                    Cp437ToUtf8(std::string(TrimmedRight(line.description))) +
                    "\" in the food file";
      return out;
    }
    out.lines.push_back({line.line, line.quantity, record});
  }
  return out;
}

}  // namespace nutrimap::kit
