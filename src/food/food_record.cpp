#include "food/food_record.h"

#include <cmath>
#include <cstdio>

#include "ui/char_sets.h"
#include "ui/number_text.h"

namespace nutrimap {

ColumnSpan SpanOf(FoodColumn column) {
  switch (column) {
    case FoodColumn::Energy:
      return {58, 3};
    case FoodColumn::Fibre:
      return {62, 4};
    case FoodColumn::Carbohydrate:
      return {67, 4};
    case FoodColumn::Fat:
      return {72, 4};
    case FoodColumn::Protein:
      return {77, 4};
  }
  return {58, 3};
}

std::string_view DescriptionOf(std::string_view record) {
  return record.substr(0, kDescriptionLength);
}

std::string_view FieldOf(std::string_view record, FoodColumn column) {
  const ColumnSpan span = SpanOf(column);
  if (record.size() < static_cast<size_t>(span.start - 1)) return {};
  return record.substr(span.start - 1, span.width);
}

std::string BuildFoodRecord(std::string_view description,
                            const std::array<std::string, 5>& values) {
  std::string record(description.substr(0, kDescriptionLength));
  record.resize(kDescriptionLength, ' ');
  for (size_t i = 0; i < kFoodColumns.size(); ++i) {
    record += ' ';
    record += NormalisedNumberText(values[i], SpanOf(kFoodColumns[i]).width);
  }
  return record;
}

namespace {

// Rounds half up on the decimal text of the value, so 2.675 rounds to 2.68 although its
// binary double lies a hair below.
std::string RoundedText(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9f", value);
  std::string digits(buffer);
  const size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = digits.substr(point + 1);
  const bool up = fraction[decimals] >= '5';
  std::string kept = whole + fraction.substr(0, decimals);
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0)
      kept.insert(0, "1");
    else
      ++kept[i];
  }
  if (decimals == 0) return kept;
  return kept.substr(0, kept.size() - decimals) + "." + kept.substr(kept.size() - decimals);
}

}  // namespace

std::optional<std::string> ColumnTextFor(double value, FoodColumn column) {
  if (!std::isfinite(value) || value < 0 || value >= 1e6) return std::nullopt;
  const int width = SpanOf(column).width;
  std::string text;
  if (column == FoodColumn::Energy) {
    text = RoundedText(value, 0);
  } else {
    // Choose the decimals by the rounded value, so 9.996 becomes 10 rather than "10.00".
    text = RoundedText(value, 2);
    if (std::stod(text) >= 10) text = RoundedText(value, 1);
    if (std::stod(text) >= 100) text = RoundedText(value, 0);
  }
  // Checked before normalising, which would cut a long text on the right.
  if (std::stod(text) > (column == FoodColumn::Energy ? 999 : 9999)) return std::nullopt;
  NormaliseNumberText(text, width);
  return text;
}

std::string InCapitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool IsTypableText(std::string_view text) {
  for (char c : text)
    if (LetterChars.find(c) == std::string_view::npos &&
        DigitChars.find(c) == std::string_view::npos)
      return false;
  return true;
}

}  // namespace nutrimap
