// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How a PC attribute byte is shown on a terminal with 16, 8 or no colours: the colour
// numbers and the attributes standing in for what the terminal lacks. Defined with the
// terminal; pure, so tests and the painter use it freely.
#pragma once

#include <cstdint>

#include "base/screen.h"

namespace nutrimap {

// How the cells of one PC attribute byte look on a terminal with `colours` usable colours
// (16, 8 or 0). The painter sends the colour numbers themselves.
struct CellLook {
  short fg = -1;  // terminal colour numbers; -1 on a terminal without colours
  short bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const CellLook&) const = default;
};

// The terminal's number for a PC colour's low three bits (PC blue 1 is ANSI blue 4).
int AnsiColour(int pcColour);

CellLook LookOfAttribute(uint8_t attr, int colours);

// What the terminal is sent for one cell of the model: its character as a Unicode code point
// and its look. Where the terminal cannot show UTF-8 (`asciiOnly`), a character outside
// ASCII is sent as its one-character ASCII stand-in (Cp437ToAscii), and the full block as a
// space with its colour as the background (reversed without colours), which looks the same.
// Without colours a block on the page is never reversed: the page is dark, the block lit.
struct ShownCell {
  char32_t glyph = U' ';
  CellLook look;
};
ShownCell ShowCell(const Cell& cell, int colours, bool asciiOnly);

// How many colours the program uses, given what the terminal reports: 16 when the bright
// half and all 128 pairs are there, 8 with 64 pairs, else none.
int UsableColours(int terminalColours, int colourPairs);

}  // namespace nutrimap
