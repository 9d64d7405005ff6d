// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/counted.h"

namespace nutrimap {

std::string GroupedDigits(long number) {
  std::string digits = std::to_string(number);
  const int first = number < 0 ? 1 : 0;  // the commas go among the digits, not after a minus
  for (int at = static_cast<int>(digits.size()) - 3; at > first; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

std::string Counted(long count, std::string_view one, std::string_view many) {
  return GroupedDigits(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace nutrimap
