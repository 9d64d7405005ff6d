// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Build-time settings of the food file: its name, the end-of-data marker that closes the
// foods, and the integrity message shown when that marker has been tampered with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/counted.h"

namespace nutrimap {

inline constexpr std::string_view FoodFileName = "NUTRDB";

// The food list shows records 1 to 2,499 (its top record stops at 2,480, with 20 rows), so
// a food past this is in the file but out of the list's reach; adding stops there.
inline constexpr long kListReach = 2499;
// The reach as messages write it: "2,499".
inline std::string ListReachText() {
  return GroupedDigits(kListReach);
}

// Shaded blocks (code 176) sort after every character a user can type, so the marker sorts
// after every food, and the list shows it as a plain closing line.
inline constexpr std::string_view EndMarker =
    "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0"
    "\xB0\xB0\xB0\xB0\xB0\xB0\xB0"
    " END OF THE FOOD DATA "
    "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0"
    "\xB0\xB0\xB0\xB0\xB0\xB0\xB0";
static_assert(EndMarker.size() == 80);

constexpr uint16_t SumOfCodes(std::string_view text) {
  uint16_t sum = 0;
  for (char c : text) sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(c));
  return sum;
}
inline constexpr uint16_t MarkerSum = SumOfCodes(EndMarker);

// The integrity message is kept only shifted up by a fixed offset, as a 3-character piece,
// a fixed character and a 59-character piece; it is shifted back only as it is written.
inline constexpr int MessageOffset = 23;

template <size_t N>
consteval std::array<char, N - 1> Shifted(const char (&text)[N]) {
  std::array<char, N - 1> out{};
  for (size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<char>(text[i] + MessageOffset);
  return out;
}

inline constexpr auto MessageHead = Shifted("THE");
inline constexpr char MessageJoin = ' ' + MessageOffset;
inline constexpr auto MessageTail =
    Shifted("FOODFILE NUTRDB HAS BEEN TAMPERED WITH - PROGRAM TERMINATED");
static_assert(MessageHead.size() == 3 && MessageTail.size() == 59);

}  // namespace nutrimap
