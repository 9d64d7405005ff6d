// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The 80 x 25 screen model. Every drawing operation of the program writes cells here: a code
// page 437 character and a PC attribute byte (16 x background + foreground, bit 7 blinks).
// Rows and columns count from 1. The text-output cursor (where Write puts text) and the
// hardware cursor (what SetCursor shows) are separate, as on the PC. A front end shows the
// model; nothing here knows which one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nutrimap {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// The hardware cursor as SetCursor keeps it. A row past 25 parks it out of sight.
struct CursorState {
  int row = 0;
  int column = 0;
  int visible = 0;
  int firstLine = 0;
  int lastLine = 0;
  bool operator==(const CursorState&) const = default;
};

// Builds an attribute byte from a foreground 0-31 (16 and up blink) and a background 0-15
// (only its low three bits show). Out-of-range colours throw std::out_of_range.
uint8_t MakeAttribute(int fg, int bg);

class Screen {
 public:
  Screen();

  // Text output in the current colours.
  void Clear();
  void SetColours(int fg, int bg);
  void Locate(int row, int column);
  void Write(std::string_view cp437);
  void NewLine();

  // The hardware cursor: each argument other than -1 replaces the kept value.
  void SetCursor(int row, int column, int visible, int firstLine, int lastLine);
  // Where the cursor rests while it is hidden: the cell that has the user's attention (a
  // list's bar), for a screen reader or a terminal that shows the cursor whatever it is told.
  // Row 0 for none; Clear() forgets it.
  void RestCursorAt(int row, int column) {
    restRow_ = row;
    restColumn_ = column;
  }
  int RestRow() const { return restRow_; }
  int RestColumn() const { return restColumn_; }

  // Straight into the cells: neither moves the text cursor nor uses the current colours.
  void PutTextBlock(int row, int column, int rows, int width, std::string_view chars,
                    std::string_view attrs);

  // A cell, a row's cells. A row or column outside the grid is a programming error: it stops
  // the program with a message in a debug build and reads as blank cells in a release one.
  using Row = std::array<Cell, kColumns>;
  const Cell& At(int row, int column) const {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return OutsideCell(row, column);
    return cells_[row - 1][column - 1];
  }
  const Row& RowCells(int row) const {
    if (row < 1 || row > kRows) return OutsideRow(row);
    return cells_[row - 1];
  }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  uint8_t CurrentAttribute() const { return attr_; }
  const CursorState& HardwareCursor() const { return cursor_; }
  // True when the hardware cursor shows within the 25 rows.
  bool CursorShown() const;

  // Code page 437 text of one row (80 bytes), and its attribute bytes; checked as RowCells.
  std::string RowText(int row) const;
  std::string RowAttrs(int row) const;

 private:
  void Put(uint8_t ch);
  static const Cell& OutsideCell(int row, int column);
  static const Row& OutsideRow(int row);

  std::array<Row, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  uint8_t attr_ = 0x07;
  CursorState cursor_{};
  int restRow_ = 0;
  int restColumn_ = 0;
};

}  // namespace nutrimap
