// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/screen.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace nutrimap {

// Keeps a grid of character and attribute cells in memory, with a text cursor and a separate
// hardware cursor. Write hands its bytes to Put, which stores each at the text cursor in the
// colours set last and wraps through NewLine, while PutTextBlock uses neither cursor nor colours.
// A stored cell keeps its attribute, so SetColours affects only what is cleared or written after
// it. RowText and RowAttrs read through the range check of RowCells, whose failing side is
// OutsideRow.
uint8_t MakeAttribute(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) throw std::out_of_range("colour out of range");
  const int blink = fg >= 16 ? 128 : 0;
  // Masking the background to three bits keeps it out of the blink bit: fg 20 on bg 1 gives 128 +
  // 16 + 4 = 148, and so does bg 9.
  return static_cast<uint8_t>(blink | ((bg & 7) << 4) | (fg & 15));
}

Screen::Screen() {
  for (auto& row : cells_) row.fill(Cell{});
}

void Screen::Clear() {
  for (auto& row : cells_) row.fill(Cell{' ', attr_});
  row_ = 1;
  column_ = 1;
  restRow_ = restColumn_ = 0;
}

void Screen::SetColours(int fg, int bg) {
  attr_ = MakeAttribute(fg, bg);
}

void Screen::Locate(int row, int column) {
  row_ = row;
  column_ = column;
}

void Screen::Put(uint8_t ch) {
  // Below the last row nothing is stored: the program's output never scrolls the screen.
  if (row_ >= 1 && row_ <= kRows && column_ >= 1 && column_ <= kColumns)
    cells_[row_ - 1][column_ - 1] = Cell{ch, attr_};
  // The column advances even when the cell was off the grid. Filling column 80 moves to the next
  // row at once, not at the next character.
  if (++column_ > kColumns) NewLine();
}

void Screen::Write(std::string_view cp437) {
  // At column 75 the room is 6: a text of 7 bytes moves whole to the next row, one of 6 stays. A
  // text longer than a row starts where it is and wraps in Put.
  const int room = kColumns - column_ + 1;
  if (static_cast<int>(cp437.size()) > room && cp437.size() <= kColumns) NewLine();
  for (char c : cp437) Put(static_cast<uint8_t>(c));
}

void Screen::NewLine() {
  column_ = 1;
  ++row_;
}

void Screen::SetCursor(int row, int column, int visible, int firstLine, int lastLine) {
  if (row != -1) cursor_.row = row;
  if (column != -1) cursor_.column = column;
  if (visible != -1) cursor_.visible = visible;
  if (firstLine != -1) cursor_.firstLine = firstLine;
  if (lastLine != -1) cursor_.lastLine = lastLine;
  // Runs after the merge, so a coordinate still at its initial 0 becomes 1, as does a 0 passed in.
  if (cursor_.row == 0) cursor_.row = 1;
  if (cursor_.column == 0) cursor_.column = 1;
}

bool Screen::CursorShown() const {
  return cursor_.visible != 0 && cursor_.row >= 1 && cursor_.row <= kRows && cursor_.column >= 1 &&
         cursor_.column <= kColumns;
}

void Screen::PutTextBlock(int row, int column, int rows, int width, std::string_view chars,
                          std::string_view attrs) {
  for (int k = 0; k < rows; ++k) {
    for (int i = 0; i < width; ++i) {
      // Counts clipped cells too, so a block partly off the grid keeps its remaining characters in
      // their places.
      const size_t at = static_cast<size_t>(k * width + i);
      const int r = row + k;
      const int c = column + i;
      if (at >= chars.size() || at >= attrs.size()) return;
      if (r < 1 || r > kRows || c < 1 || c > kColumns) continue;
      cells_[r - 1][c - 1] = Cell{static_cast<uint8_t>(chars[at]), static_cast<uint8_t>(attrs[at])};
    }
  }
}

namespace {

// A reach outside the grid is a caller's mistake: in a debug build it ends the program
// where it happened, so that it is found, rather than reading some other row.
void OutsideTheGrid([[maybe_unused]] const char* what, [[maybe_unused]] int row,
                    [[maybe_unused]] int column) {
#ifndef NDEBUG
  std::fprintf(stderr, "screen %s %d,%d is outside the %d x %d grid\n", what, row, column, kRows,
               kColumns);
  std::abort();
#endif
}

}  // namespace

const Cell& Screen::OutsideCell(int row, int column) {
  OutsideTheGrid("cell", row, column);
  // Static, so the returned reference stays valid after the call.
  static constexpr Cell kBlank{};
  return kBlank;
}

const Screen::Row& Screen::OutsideRow(int row) {
  OutsideTheGrid("row", row, 1);
  static constexpr Row kBlank{};
  return kBlank;
}

std::string Screen::RowText(int row) const {
  std::string out;
  for (const Cell& cell : RowCells(row)) out += static_cast<char>(cell.ch);
  return out;
}

std::string Screen::RowAttrs(int row) const {
  std::string out;
  for (const Cell& cell : RowCells(row)) out += static_cast<char>(cell.attr);
  return out;
}

}  // namespace nutrimap
