// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/terminal_painter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/cp437.h"
#include "base/utf8.h"

namespace nutrimap {
namespace {

// Unchanged cells between two runs that the cost estimate counts as rewritten, not moved over.
constexpr int kLongestRewrite = 4;
// About what a cursor move costs.
constexpr int kMoveBytes = 7;

// Two select-graphic-rendition sequences (ESC [ numbers m) in a row said as one.
void AppendLook(const std::string& piece, std::string& out) {
  const auto isRendition = [](std::string_view text) {
    return text.size() >= 3 && text.substr(0, 2) == "\x1b[" && text.back() == 'm' &&
           text.find_first_not_of("0123456789;", 2) == text.size() - 1;
  };
  if (size_t start = out.rfind("\x1b["); start != std::string::npos && isRendition(piece) &&
                                         isRendition(std::string_view(out).substr(start)) &&
                                         out.size() - start > 3 && piece.size() > 3) {
    out.back() = ';';
    out.append(piece, 2);
    return;
  }
  out += piece;
}

}  // namespace

std::function<std::string(int rows)> RepeatedScroll(std::string oneRow) {
  if (oneRow.empty()) return {};
  return [oneRow = std::move(oneRow)](int rows) {
    std::string bytes;
    for (int k = 0; k < rows; ++k) bytes += oneRow;
    return bytes;
  };
}

bool TerminalPainter::RowShows(int row, const Screen::Row& cells) const {
  return shownValid_ && !rowUnknown_[row] &&
         std::memcmp(shown_[row - 1].data(), cells.data(), sizeof cells) == 0;
}

std::string TerminalPainter::ScrollBytes(int shift) {
  const int top = strings_.scrollTop;
  const int bottom = strings_.scrollBottom;
  std::string bytes = strings_.setRegion(top, bottom);
  row_ = column_ = 0;
  if (shift > 0) {
    MoveTo(bottom, 1, bytes);
    bytes += strings_.scrollUp(shift);
  } else {
    MoveTo(top, 1, bytes);
    bytes += strings_.scrollDown(-shift);
  }
  bytes += strings_.setRegion(1, kRows);
  row_ = column_ = 0;
  return bytes;
}

void TerminalPainter::Scroll(const Screen& next, std::string& out) {
  const int top = strings_.scrollTop;
  const int bottom = strings_.scrollBottom;
  if (!shownValid_ || top < 1 || bottom > kRows || bottom - top < 2 || !strings_.setRegion) return;
  // Two changed rows at most are a bar that moved: a list that moved changes more.
  int changedRows = 0;
  for (int row = top; row <= bottom; ++row) changedRows += !RowShows(row, next.RowCells(row));
  if (changedRows <= 2) return;
  // The shift the rows moved by, if they moved: the one under which most rows of the next
  // screen are rows the terminal shows whole, elsewhere in the region. Rows are compared by
  // a hash first, so that the shifts nothing moved by cost next to nothing.
  static_assert(sizeof(Screen::Row) == 2 * kColumns, "a row's cells are its bytes");
  const auto hashOf = [](const Screen::Row& cells) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(cells.data()), sizeof cells));
  };
  std::array<size_t, kRows + 1> nextHash{};
  std::array<size_t, kRows + 1> shownHash{};
  for (int row = top; row <= bottom; ++row) {
    nextHash[row] = hashOf(next.RowCells(row));
    shownHash[row] = hashOf(shown_[row - 1]);
  }
  int shift = 0;
  int mostRows = 0;
  for (int candidate = -(bottom - top - 1); candidate <= bottom - top - 1; ++candidate) {
    if (candidate == 0 || (candidate > 0 && !strings_.scrollUp) ||
        (candidate < 0 && !strings_.scrollDown))
      continue;
    int rows = 0;
    for (int row = std::max(top, top - candidate); row <= std::min(bottom, bottom - candidate);
         ++row)
      rows += nextHash[row] == shownHash[row + candidate] && !rowUnknown_[row + candidate];
    if (rows > mostRows) {
      mostRows = rows;
      shift = candidate;
    }
  }
  if (shift == 0) return;
  // What painting a row over what it shows costs, roughly: a byte a changed cell and a
  // cursor move for each run of them; a row scrolled in is painted whole.
  const auto rowCost = [&](int row, int shownRow) {
    if (shownRow < top || shownRow > bottom) return kColumns + kMoveBytes;
    const Screen::Row& wanted = next.RowCells(row);
    const auto& shown = shown_[shownRow - 1];
    int cost = 0;
    int lastChanged = -kColumns;
    for (int column = 1; column <= kColumns; ++column) {
      if (wanted[column - 1] == shown[column - 1]) continue;
      cost += 1 + (column - lastChanged > kLongestRewrite + 1 ? kMoveBytes : 0);
      lastChanged = column;
    }
    return cost;
  };
  int stay = 0;
  for (int row = top; row <= bottom; ++row) stay += rowCost(row, row);
  const int savedRow = row_;
  const int savedColumn = column_;
  std::string scroll = ScrollBytes(shift);
  int moved = static_cast<int>(scroll.size());
  for (int row = top; row <= bottom && moved < stay; ++row) moved += rowCost(row, row + shift);
  if (moved >= stay) {
    row_ = savedRow;
    column_ = savedColumn;
    return;
  }
  out += scroll;
  // The copy of what is shown moves with the rows; the rows scrolled in are not known.
  // Rows are taken from further along the shift first, so none is overwritten before it
  // is copied.
  for (int k = 0; k <= bottom - top; ++k) {
    const int row = shift > 0 ? top + k : bottom - k;
    const int from = row + shift;
    rowUnknown_[row] = from < top || from > bottom;
    if (!rowUnknown_[row]) shown_[row - 1] = shown_[from - 1];
  }
}

void TerminalPainter::Invalidate() {
  shownValid_ = false;
  for (bool& unknown : rowUnknown_) unknown = false;
  lookKnown_ = false;
  row_ = 0;
  column_ = 0;
}

const TerminalPainter::SentCell& TerminalPainter::Sent(const Cell& cell) {
  std::unique_ptr<SentCells>& cells = sent_[cell.attr];
  if (!cells) cells = std::make_unique<SentCells>();
  SentCell& sent = cells->cells[cell.ch];
  if (!cells->known[cell.ch]) {
    const ShownCell shown = ShowCell(cell, strings_.colours, strings_.asciiOnly);
    std::string bytes;
    AppendUtf8(bytes, shown.glyph);
    sent.look = shown.look;
    sent.size = static_cast<uint8_t>(bytes.size());
    std::memcpy(sent.bytes, bytes.data(), bytes.size());
    sent.plain = shown.glyph >= 0x20 && shown.glyph < 0x7F;
    cells->known.set(cell.ch);
  }
  return sent;
}

void TerminalPainter::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  std::string move = strings_.moveTo(row, column);
  // A row or two further down: back to the row's start and down, then right.
  if (row > row_ && row <= row_ + 2 && row_ >= 1 && !strings_.nextRow.empty() &&
      (column == 1 || strings_.moveRight)) {
    std::string down = strings_.nextRow;
    if (row == row_ + 2) down += strings_.nextRow.substr(1);
    if (column > 1) down += strings_.moveRight(column - 1);
    if (down.size() < move.size()) move = std::move(down);
  }
  // Back along the row: a carriage return (and right again), also from the margin where the
  // cursor waits after the last column, or backspaces.
  if (row == row_ && row_ >= 1 && (column < column_ || column_ == 0)) {
    if (!strings_.rowStart.empty() && (column == 1 || strings_.moveRight)) {
      std::string back = strings_.rowStart;
      if (column > 1) back += strings_.moveRight(column - 1);
      if (back.size() < move.size()) move = std::move(back);
    }
    if (!strings_.left.empty() && column_ >= 1 &&
        static_cast<size_t>(column_ - column) * strings_.left.size() < move.size()) {
      std::string back;
      for (int c = column; c < column_; ++c) back += strings_.left;
      move = std::move(back);
    }
  }
  if (row == row_ && column > column_ && column_ >= 1) {
    if (strings_.moveRight) {
      std::string right = strings_.moveRight(column - column_);
      if (!right.empty() && right.size() < move.size()) move = std::move(right);
    }
    // The unchanged cells between, written again in the current look, may be shorter still.
    if (shownValid_ && lookKnown_ && !rowUnknown_[row] &&
        column - column_ < static_cast<int>(move.size())) {
      std::string rewrite;
      bool cheap = true;
      for (int c = column_; c < column && cheap; ++c) {
        const SentCell& cell = Sent(Shown(row, c));
        cheap = cell.look == look_ && cell.plain;
        rewrite += cell.bytes[0];
      }
      if (cheap) move = std::move(rewrite);
    }
  }
  out += move;
  row_ = row;
  column_ = column;
}

void TerminalPainter::SetLook(const CellLook& look, std::string& out) {
  if (lookKnown_ && look == look_) return;
  // Terminals have no common way to turn one attribute off: drop them all and set anew.
  const bool dropped = !lookKnown_ || (look_.bold && !look.bold) || (look_.blink && !look.blink) ||
                       (look_.reverse && !look.reverse) || (look_.underline && !look.underline);
  const size_t start = out.size();
  if (dropped) {
    out += strings_.resetLook;
    look_ = CellLook{};
    look_.fg = look_.bg = -2;  // the terminal's own colours: neither matches a cell's
  }
  // The pieces after the reset are joined where they are renditions of the same form.
  std::string pieces = out.substr(start);
  out.resize(start);
  if (look.bold && !look_.bold) AppendLook(strings_.bold, pieces);
  if (look.blink && !look_.blink) AppendLook(strings_.blink, pieces);
  if (look.reverse && !look_.reverse) AppendLook(strings_.reverse, pieces);
  if (look.underline && !look_.underline) AppendLook(strings_.underline, pieces);
  if (strings_.colours > 0) {
    if (look.fg != look_.fg) AppendLook(strings_.setForeground(look.fg), pieces);
    if (look.bg != look_.bg) AppendLook(strings_.setBackground(look.bg), pieces);
  }
  out += pieces;
  look_ = look;
  lookKnown_ = true;
}

void TerminalPainter::Put(int row, int column, const Cell& cell, std::string& out) {
  const SentCell& shown = Sent(cell);
  // Waiting at the margin of the row before, the cursor wraps with this very character.
  if (column == 1 && row == row_ + 1 && row_ >= 1 && column_ == 0 && strings_.wrapsAtMargin) {
    row_ = row;
    column_ = 1;
  }
  if (row != row_ || column != column_) {
    // The rewrite of MoveTo writes cells in the current look, so the look is set after it.
    MoveTo(row, column, out);
  }
  SetLook(shown.look, out);
  out.append(shown.bytes, shown.size);
  // After the last column the cursor waits at the margin on some terminals and wraps on
  // others: its place is not known until the next move.
  if (column == kColumns) {
    column_ = 0;
    if (!strings_.bottomRightSafe) row_ = 0;
  } else {
    ++column_;
  }
}

bool TerminalPainter::Paint(const Screen& next, const TerminalWrite& write,
                            std::string_view after) {
  std::string& out = out_;
  out.clear();
  Scroll(next, out);
  for (int row = 1; row <= kRows; ++row) {
    const Screen::Row& cells = next.RowCells(row);
    if (RowShows(row, cells)) continue;
    const bool known = shownValid_ && !rowUnknown_[row];
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = cells[column - 1];
      if (known && cell == Shown(row, column)) continue;
      if (row == kRows && column == kColumns && !strings_.bottomRightSafe) continue;
      Put(row, column, cell, out);
    }
  }
  if (next.CursorShown()) {
    const CursorState& cursor = next.HardwareCursor();
    MoveTo(cursor.row, cursor.column, out);
  } else if (next.RestRow() >= 1 && next.RestRow() <= kRows && next.RestColumn() >= 1 &&
             next.RestColumn() <= kColumns) {
    MoveTo(next.RestRow(), next.RestColumn(), out);
  }
  out += after;
  if (!out.empty() && !write(out)) {
    // Some of the bytes may have gone out, some not: nothing shown is known any more.
    Invalidate();
    return false;
  }
  for (int row = 1; row <= kRows; ++row) shown_[row - 1] = next.RowCells(row);
  shownValid_ = true;
  for (bool& unknown : rowUnknown_) unknown = false;
  return true;
}

}  // namespace nutrimap
