// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Taking a text of lines and fields apart: its lines without their ends, numbered, and a
// line's fields at a separator. The tables of other sources and the nutrient table read
// their text this way.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace nutrimap {

// Calls each(row, number) for every line of a text, numbered from 1, without its end (LF or
// CRLF); an empty line too, which the caller skips.
void ForEachLine(std::string_view text, const std::function<void(std::string_view, int)>& each);

// The fields of a line split at every separator (an empty line is one empty field).
std::vector<std::string_view> SplitAt(std::string_view line, char separator);

}  // namespace nutrimap
