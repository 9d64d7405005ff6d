// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/trim.h"

namespace nutrimap {

// Trims by narrowing a view, so nothing is copied and the text must outlive the result.
std::string_view TrimmedLeft(std::string_view text, std::string_view blanks) {
  const size_t first = text.find_first_not_of(blanks);
  // A text of nothing but blanks has no first position and gives an empty view.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimmedRight(std::string_view text, std::string_view blanks) {
  const size_t last = text.find_last_not_of(blanks);
  // Index to length: "ab " has last 1 and keeps 2.
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
  return TrimmedRight(TrimmedLeft(text, blanks), blanks);
}

}  // namespace nutrimap
