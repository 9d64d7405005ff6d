#include "diet/diet_totals.h"

#include "ui/number_text.h"

namespace nutrimap {
namespace {

// Line columns (from 1) and widths of the five values, in the order of NutrientTotals.
struct FieldSpan {
  size_t start;
  size_t width;
};
constexpr std::array<FieldSpan, 5> kValueFields = {{{62, 3}, {66, 4}, {71, 4}, {76, 4}, {81, 4}}};

// Far above any total a diet can reach; a longer run of digits stops growing here.
constexpr int64_t kReadLimit = 1'000'000'000'000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Columns(std::string_view line, FieldSpan span) {
  if (line.size() < span.start) return {};
  return line.substr(span.start - 1, span.width);
}

}  // namespace

int64_t ReadThousandths(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  int64_t whole = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    if (whole < kReadLimit) whole = whole * 10 + (text[i] - '0');
  int64_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    int64_t scale = 100;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10)
      fraction += (text[i] - '0') * scale;
  }
  return whole * 1000 + fraction;
}

NutrientTotals ProductsOfLine(std::string_view line) {
  NutrientTotals products{};
  const int64_t quantity = ReadThousandths(line.substr(0, 4));
  if (quantity == 0) return products;
  for (size_t k = 0; k < kValueFields.size(); ++k) {
    const int64_t value = ReadThousandths(Columns(line, kValueFields[k]));
    // quantity x value x 1000, both held in thousandths: divide one thousand out, rounding.
    products[k] = (quantity * value + 500) / 1000;
  }
  return products;
}

void AddLineToTotals(NutrientTotals& totals, std::string_view line) {
  const NutrientTotals products = ProductsOfLine(line);
  for (size_t k = 0; k < totals.size(); ++k) totals[k] += products[k];
}

std::string TotalText(int64_t thousandths) {
  std::string text;
  const int64_t whole = thousandths / 1000;
  int64_t fraction = thousandths % 1000;
  if (whole > 0) text = std::to_string(whole);
  if (fraction > 0) {
    std::string digits = std::to_string(1000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  if (text.empty()) text = "0";
  return NormalisedNumberText(text, 6);
}

NutrientTexts TotalsTextOf(const NutrientTotals& totals) {
  NutrientTexts texts;
  for (size_t k = 0; k < totals.size(); ++k) texts[k] = TotalText(totals[k]);
  return texts;
}

}  // namespace nutrimap
