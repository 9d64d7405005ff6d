// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any text at any width: the result always has exactly the width and a value that is all
// spaces becomes a single 0 in the last column. For what a field can hold (digits, spaces,
// points), a result with at most one point, ending in neither a point, a space nor a decimal
// zero, whose number starts with no zero (an inner space can keep one: "0 00" gives
// "    00"), comes out of a second pass unchanged. (Points past the first width characters
// are not zeroed, so a long text can leave several.) The totals' reading of the same text,
// held in a buffer of exactly its size, never reads past it (the sanitizer sees that), and
// a character that cannot continue a number put after the field never changes its value.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "base/thousandths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int width = 1 + data[0] % 8;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::unique_ptr<char[]> field(new char[text.size()]);
  std::memcpy(field.get(), text.data(), text.size());
  const int64_t value = nutrimap::ReadThousandths(std::string_view(field.get(), text.size()));
  if (value < 0 || nutrimap::ReadThousandths(text + "x") != value) std::abort();

  nutrimap::NormaliseNumberText(text, width);
  if (static_cast<int>(text.size()) != width) std::abort();
  if (text == std::string(width, ' ')) std::abort();
  const bool typable = text.find_first_not_of("0123456789. ") == std::string::npos &&
                       std::count(text.begin(), text.end(), '.') <= 1;
  const char last = text.back();
  const bool decimalZero = last == '0' && text.find('.') != std::string::npos;
  const size_t first = text.find_first_not_of(' ');
  const bool leadingZero = text[first] == '0' && first + 1 < text.size();
  if (typable && last != '.' && last != ' ' && !decimalZero && !leadingZero) {
    std::string again = text;
    nutrimap::NormaliseNumberText(again, width);
    if (again != text) std::abort();
  }
  return 0;
}
