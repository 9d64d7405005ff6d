// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_totals.h"

#include "base/number_text.h"
#include "diet/diet_line.h"

namespace nutrimap {
namespace {

// Line columns (from 1) and widths of the five values, in the order of NutrientTotals.
struct FieldSpan {
  size_t start;
  size_t width;
};
constexpr std::array<FieldSpan, 5> kValueFields = {{{62, 3}, {66, 4}, {71, 4}, {76, 4}, {81, 4}}};

std::string_view Columns(std::string_view line, FieldSpan span) {
  if (line.size() < span.start) return {};
  return line.substr(span.start - 1, span.width);
}

}  // namespace

NutrientTotals ProductsOfLine(std::string_view line) {
  NutrientTotals products{};
  const int64_t quantity = ReadThousandths(DietLine(line).Quantity());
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
  return NormalisedNumberText(ThousandthsText(thousandths), 6);
}

NutrientTexts TotalsTextOf(const NutrientTotals& totals) {
  NutrientTexts texts;
  for (size_t k = 0; k < totals.size(); ++k) texts[k] = TotalText(totals[k]);
  return texts;
}

}  // namespace nutrimap
