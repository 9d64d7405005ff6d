// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/thousandths.h"

#include <charconv>

#include "base/char_sets.h"
#include "base/trim.h"

namespace nutrimap {
namespace {

// Far above any total a diet can reach; a longer run of digits stops growing here.
constexpr int64_t kReadLimit = 1'000'000'000'000;

// One pass over a number: where its first digit or point stands, where it ends, how many
// digits it has and what it counts.
struct NumberScan {
  size_t start = 0;
  size_t end = 0;
  int digits = 0;
  int64_t thousandths = 0;
};

NumberScan ScanNumber(std::string_view text) {
  NumberScan scan;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  scan.start = i;
  int64_t whole = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++scan.digits)
    if (whole < kReadLimit) whole = whole * 10 + (text[i] - '0');
  int64_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    int64_t scale = 100;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++scan.digits, scale /= 10)
      fraction += (text[i] - '0') * scale;
  }
  scan.end = i;
  scan.thousandths = whole * 1000 + fraction;
  return scan;
}

}  // namespace

int64_t ReadThousandths(std::string_view text) {
  return ScanNumber(text).thousandths;
}

std::optional<int64_t> ReadWholeTextThousandths(std::string_view text) {
  text = Trimmed(text, " \t");
  const NumberScan scan = ScanNumber(text);
  if (scan.start != 0 || scan.end != text.size() || scan.digits == 0) return std::nullopt;
  return scan.thousandths;
}

bool IsDecimalText(std::string_view text) {
  return ReadWholeTextThousandths(text).has_value();
}

std::optional<double> ParseDecimal(std::string_view text) {
  if (!IsDecimalText(text)) return std::nullopt;
  text = Trimmed(text, " \t");
  double value = 0;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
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

}  // namespace nutrimap
