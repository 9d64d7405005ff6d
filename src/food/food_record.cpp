// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/char_sets.h"
#include "base/number_text.h"
#include "base/thousandths.h"
#include "base/trim.h"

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

// numerator / denominator rounded half up to the given decimals, in units of the last
// decimal; nothing when the arithmetic would leave 64 bits.
std::optional<int64_t> RoundedUnits(int64_t numerator, int64_t denominator, int decimals) {
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  if (numerator > std::numeric_limits<int64_t>::max() / (2 * scale)) return std::nullopt;
  return (2 * numerator * scale + denominator) / (2 * denominator);
}

std::string UnitsText(int64_t units, int decimals) {
  if (decimals == 0) return std::to_string(units);
  const int64_t scale = decimals == 1 ? 10 : 100;
  const std::string fraction = std::to_string(scale + units % scale).substr(1);
  return std::to_string(units / scale) + "." + fraction;
}

}  // namespace

std::optional<std::string> ColumnTextFor(double value, FoodColumn column) {
  if (!std::isfinite(value) || value < 0 || value >= 1e6) return std::nullopt;
  // The decimal text of the value, read as a count of billionths, so 2.675 rounds to 2.68
  // although its binary double lies a hair below.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9f", value);
  std::string digits(buffer);
  digits.erase(digits.find('.'), 1);
  return ColumnTextForQuotient(std::stoll(digits), 1'000'000'000, column);
}

std::optional<std::string> ColumnTextForQuotient(int64_t numerator, int64_t denominator,
                                                 FoodColumn column) {
  if (numerator < 0 || denominator <= 0) return std::nullopt;
  // Grams take two decimals under 10, one under 100, none from 100, chosen by the rounded
  // value, so 9.996 becomes 10 rather than "10.00".
  int decimals = column == FoodColumn::Energy ? 0 : 2;
  std::optional<int64_t> units = RoundedUnits(numerator, denominator, decimals);
  while (units && decimals > 0 && *units >= 1000) {
    --decimals;
    units = RoundedUnits(numerator, denominator, decimals);
  }
  const int64_t most = column == FoodColumn::Energy ? 999 : 9999;
  if (!units || *units > most) return std::nullopt;
  std::string text = UnitsText(*units, decimals);
  NormaliseNumberText(text, SpanOf(column).width);
  return text;
}

std::string InCapitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string_view WithoutPortion(std::string_view description) {
  description = TrimmedRight(description);
  if (description.empty() || description.back() != ')') return description;
  const size_t open = description.rfind('(');
  return open == std::string_view::npos ? description : TrimmedRight(description.substr(0, open));
}

bool IsTypableText(std::string_view text) {
  for (char c : text)
    if (LetterChars.find(c) == std::string_view::npos &&
        DigitChars.find(c) == std::string_view::npos)
      return false;
  return true;
}

namespace {

// The shortest text that reads back as the value: 1200, 0.5, 1e+30.
std::string ShortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The one way a record is built from values: text(k) is column k's text, nothing when the
// value does not fit; shown(k), asked only then, how the value reads in the message.
template <typename Text, typename Shown>
WorkedRecord RecordOfColumns(std::string_view description, Text text, Shown shown) {
  WorkedRecord out;
  std::array<std::string, 5> texts;
  for (size_t k = 0; k < kFoodColumns.size(); ++k) {
    std::optional<std::string> column = text(k);
    if (!column) {
      const bool energy = kFoodColumns[k] == FoodColumn::Energy;
      out.problem = std::string(kFoodColumnNames[k]) + " " + shown(k) +
                    " does not fit its column (" + (energy ? "999" : "9999") + " at most)";
      return out;
    }
    texts[k] = std::move(*column);
  }
  out.record = BuildFoodRecord(description, texts);
  return out;
}

}  // namespace

WorkedRecord FoodRecordFor(std::string_view description, const std::array<double, 5>& values) {
  return RecordOfColumns(
      description, [&values](size_t k) { return ColumnTextFor(values[k], kFoodColumns[k]); },
      [&values](size_t k) { return ShortestText(values[k]); });
}

WorkedRecord FoodRecordOfQuotients(std::string_view description,
                                   const std::array<int64_t, 5>& numerators, int64_t denominator) {
  return RecordOfColumns(
      description,
      [&](size_t k) { return ColumnTextForQuotient(numerators[k], denominator, kFoodColumns[k]); },
      [&](size_t k) {
        return ThousandthsText(numerators[k] / denominator * 1000 +
                               numerators[k] % denominator * 1000 / denominator);
      });
}

}  // namespace nutrimap
