// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Cutting the spaces (or other blank characters) off either end of a text: descriptions
// padded to their 56 columns, typed names, fields of a CSV. The one trim of the program.
#pragma once

#include <string_view>

namespace nutrimap {

inline constexpr std::string_view kSpaces = " ";

std::string_view TrimmedLeft(std::string_view text, std::string_view blanks = kSpaces);
std::string_view TrimmedRight(std::string_view text, std::string_view blanks = kSpaces);
std::string_view Trimmed(std::string_view text, std::string_view blanks = kSpaces);

}  // namespace nutrimap
