// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The characters a user can type: LetterChars for text (with DigitChars after them for free
// text), DigitChars for whole numbers, "." and DigitChars for gram values. "\x9C" is the
// pound sign of code page 437.
#pragma once

#include <string_view>

namespace nutrimap {

inline constexpr std::string_view LetterChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\\/.,';#*:@!\x9C$%^&()_-+=";
inline constexpr std::string_view DigitChars = "0123456789 ";

static_assert(LetterChars.size() == 48);

// A decimal digit, 0 to 9, whatever the locale says (std::isdigit asks it).
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
static_assert(DigitChars.size() == 11);

}  // namespace nutrimap
