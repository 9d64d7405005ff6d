#include "diet/diet_export.h"

#include "diet/diet_list.h"
#include "food/food_export.h"
#include "food/food_record.h"

namespace nutrimap {
namespace {

constexpr size_t kQuantityWidth = 4;

}  // namespace

DietExport DietCsv(const DietState& diet) {
  DietExport out;
  out.csv = std::string(kDietCsvHeader) + std::string(kCsvLineEnd);
  for (int slot = 0; slot < ShownLineCount(diet); ++slot) {
    const std::string& line = diet.DietList[slot];
    const std::string_view quantity = std::string_view(line).substr(0, kQuantityWidth);
    if (line != std::string(kDietLineLength, ' ')) {
      const std::string_view record = std::string_view(line).substr(kQuantityWidth);
      const LineProducts products = ProductsOfLine(line);
      std::string row = ThousandthsText(ReadThousandths(quantity)) + "," + DescriptionField(record);
      for (FoodColumn column : kFoodColumns)
        row += "," + ThousandthsText(ReadThousandths(FieldOf(record, column)));
      for (size_t k = 0; k < products.size(); ++k) {
        row += "," + ThousandthsText(products[k]);
        out.totals[k] += products[k];
      }
      out.csv += row + std::string(kCsvLineEnd);
      ++out.lines;
    }
  }
  std::string totals = ",TOTALS,,,,,";
  for (int64_t total : out.totals) totals += "," + ThousandthsText(total);
  out.csv += totals + std::string(kCsvLineEnd);
  return out;
}

}  // namespace nutrimap
