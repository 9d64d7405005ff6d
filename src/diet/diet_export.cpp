// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_export.h"

#include "diet/diet_line.h"
#include "diet/diet_list.h"
#include "food/food_export.h"
#include "food/food_record.h"

namespace nutrimap {

// Builds the CSV in one pass over the shown lines, summing the same integer products it prints, so
// the totals row has no rounding of its own.
DietExport DietCsv(const DietState& diet) {
  DietExport out;
  out.csv = std::string(kDietCsvHeader) + std::string(kCsvLineEnd);
  for (const DietLine& line : ShownDietLines(diet)) {
    const std::string_view record = line.Record();
    const LineProducts products = ProductsOfLine(line.Text());
    // Reading and printing again normalises the number: "1.50" comes out as 1.5, a blank field as
    // 0.
    std::string row =
        ThousandthsText(ReadThousandths(line.Quantity())) + "," + DescriptionField(record);
    for (FoodColumn column : kFoodColumns)
      row += "," + ThousandthsText(ReadThousandths(FieldOf(record, column)));
    for (size_t k = 0; k < products.size(); ++k) {
      row += "," + ThousandthsText(products[k]);
      out.totals[k] += products[k];
    }
    out.csv += row + std::string(kCsvLineEnd);
    ++out.lines;
  }
  // An empty quantity, the label and five empty per-portion fields put the sums in columns 8 to
  // 12, under the total headings.
  std::string totals = ",TOTALS,,,,,";
  for (int64_t total : out.totals) totals += "," + ThousandthsText(total);
  out.csv += totals + std::string(kCsvLineEnd);
  return out;
}

}  // namespace nutrimap
