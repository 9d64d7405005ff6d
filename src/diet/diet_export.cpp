#include "diet/diet_export.h"

#include "diet/diet_list.h"
#include "food/food_export.h"
#include "food/food_record.h"

namespace nutrimap {
namespace {

constexpr size_t kQuantityWidth = 4;
constexpr int kShownSlots = 20;
constexpr int kRecordsRead = 21;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int64_t NumberThousandths(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  int64_t whole = 0;
  // Far above any total; a longer run of digits stops growing here.
  for (; i < text.size() && IsDigit(text[i]); ++i)
    if (whole < 1'000'000'000'000) whole = whole * 10 + (text[i] - '0');
  int64_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    int64_t scale = 100;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10)
      fraction += (text[i] - '0') * scale;
  }
  return whole * 1000 + fraction;
}

LineProducts ProductsOfLine(std::string_view line) {
  LineProducts products{};
  const int64_t quantity = NumberThousandths(line.substr(0, kQuantityWidth));
  const std::string_view record = line.substr(std::min(line.size(), kQuantityWidth));
  for (size_t k = 0; k < kFoodColumns.size(); ++k)
    products[k] = (quantity * NumberThousandths(FieldOf(record, kFoodColumns[k])) + 500) / 1000;
  return products;
}

void PutDietFileBytes(DietState& diet, std::string_view bytes) {
  for (int slot = 0; slot < kRecordsRead; ++slot) {
    const size_t at = static_cast<size_t>(slot) * kDietLineLength;
    std::string record(at < bytes.size() ? bytes.substr(at, kDietLineLength) : std::string_view());
    record.resize(kDietLineLength, '\0');
    const bool above = std::string_view(record) > std::string_view("    ");
    diet.DietList[slot] = above ? record : std::string(kDietLineLength, ' ');
  }
  diet.DietList[kDietSlots - 1] = std::string(kDietLineLength, ' ');
}

std::string ThousandthsText(int64_t thousandths) {
  std::string text = std::to_string(thousandths / 1000);
  if (const int64_t fraction = thousandths % 1000; fraction != 0) {
    std::string digits = std::to_string(1000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

DietExport DietCsv(const DietState& diet) {
  DietExport out;
  out.csv = std::string(kDietCsvHeader) + std::string(kCsvLineEnd);
  for (int slot = 0; slot < kShownSlots; ++slot) {
    const std::string& line = diet.DietList[slot];
    const std::string_view quantity = std::string_view(line).substr(0, kQuantityWidth);
    if (line != std::string(kDietLineLength, ' ')) {
      const std::string_view record = std::string_view(line).substr(kQuantityWidth);
      const LineProducts products = ProductsOfLine(line);
      std::string row =
          ThousandthsText(NumberThousandths(quantity)) + "," + DescriptionField(record);
      for (FoodColumn column : kFoodColumns)
        row += "," + ThousandthsText(NumberThousandths(FieldOf(record, column)));
      for (size_t k = 0; k < products.size(); ++k) {
        row += "," + ThousandthsText(products[k]);
        out.totals[k] += products[k];
      }
      out.csv += row + std::string(kCsvLineEnd);
      ++out.lines;
    }
    if (quantity == "    ") break;
  }
  std::string totals = ",TOTALS,,,,,";
  for (int64_t total : out.totals) totals += "," + ThousandthsText(total);
  out.csv += totals + std::string(kCsvLineEnd);
  return out;
}

}  // namespace nutrimap
