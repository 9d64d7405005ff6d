// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The title screen shown while the program starts: the name NUTRIMAP as a logo of coloured
// blocks on rows 1-7, the description and version lines, and "PLEASE WAIT  A MOMENT" on
// row 25. The logo is a fixed table of codes, read through a position that the program owns
// and rewinds before drawing the title a second time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nutrimap {

class Console;
class Random;

// The codes of the logo table.
inline constexpr uint8_t kLogoEmpty = 0;   // a space in the normal colours
inline constexpr uint8_t kLogoFull = 1;    // a full block in a random colour
inline constexpr uint8_t kLogoHalf = 2;    // a left half block in a random colour
inline constexpr uint8_t kLogoRowEnd = 3;  // on to column 1 of the next row
inline constexpr uint8_t kLogoEnd = 4;     // the logo is done: the text lines follow

inline constexpr int kLogoRows = 7;
inline constexpr int kLogoColumns = 78;
inline constexpr size_t kLogoCodeCount = kLogoRows * (kLogoColumns + 1) + 1;

// The whole logo table, row by row, each row ended by kLogoRowEnd and the last by kLogoEnd.
const std::array<uint8_t, kLogoCodeCount>& LogoTable();

// Where the next drawing reads the logo table. Setting it to 0 rewinds the logo.
struct TitleState {
  size_t logoPosition = 0;
};

// Draws the logo from the read position, starting at the text cursor, then the text lines.
// Every code draws a colour other than the normal background; with tones on, a tone whose
// pitch follows that colour sounds after each finished logo row.
void DrawTitle(Console& console, Random& random, TitleState& state, bool tones);

}  // namespace nutrimap
