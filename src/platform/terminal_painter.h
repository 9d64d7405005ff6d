// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Turns the screen model into the fewest bytes that make a terminal show it: only the cells
// that changed since the last paint, no cursor move where the next cell follows (a few
// unchanged cells are written again where that is shorter than a move, and a move is made
// relative, back, forward or down, where that is shorter), no attribute sent
// that the terminal already has, and the attributes left as they are between paints. Pure:
// the terminal's own strings (cursor address, colours, attributes) come in as functions and
// texts, and the bytes go out through a write function given to each paint, so a test drives
// it with a small virtual terminal and a write that fails.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/screen.h"
#include "platform/terminal_look.h"

namespace nutrimap {

struct PainterStrings {
  std::function<std::string(int row, int column)> moveTo;  // 1-based, as the model counts
  std::function<std::string(int columns)> moveRight;       // on the same row; may be empty
  std::function<std::string(int colour)> setForeground;    // terminal colour numbers
  std::function<std::string(int colour)> setBackground;
  std::string resetLook;  // every attribute off, the terminal's own colours
  std::string bold, blink, reverse, underline;
  int colours = 0;              // 16, 8 or 0, as LookOfAttribute takes it
  bool asciiOnly = false;       // ASCII stand-ins for the glyphs (ShowCell), for a non-UTF-8 locale
  bool bottomRightSafe = true;  // writing the last cell does not scroll (no auto margin, or xenl)
  // The cursor waits at the margin after the last column and the next character goes to the
  // start of the next row (auto margins with xenl): a row's last cell and the next row's
  // first are written without a move between.
  bool wrapsAtMargin = false;
  // A one-byte carriage return, then the cursor down one row ("\r\n"): the short way to the
  // start of the next row; empty where the terminal has no such pair. Used after the last
  // column only where the cursor waits at the margin (bottomRightSafe).
  std::string nextRow;
  // The short ways back along a row: to its start (a carriage return) and one column left
  // (cub1, a backspace on most terminals); empty where the terminal has none.
  std::string rowStart;
  std::string left;
  // Scrolling rows scrollTop to scrollBottom (a list) by n rows, up or down; empty where the
  // terminal cannot (RepeatedScroll makes them of a one-row scroll). setRegion takes 1-based
  // rows; the cursor is not known after it.
  std::function<std::string(int top, int bottom)> setRegion;
  std::function<std::string(int rows)> scrollUp;    // cursor on the region's bottom row
  std::function<std::string(int rows)> scrollDown;  // cursor on the region's top row
  int scrollTop = 0;
  int scrollBottom = 0;
};

// A scroll of n rows as n scrolls of one, for terminals with only ind and ri (the Linux
// console, vt100). Empty for an empty sequence.
std::function<std::string(int rows)> RepeatedScroll(std::string oneRow);

// Sends bytes to the terminal; false when they did not all go out.
using TerminalWrite = std::function<bool(std::string_view bytes)>;

class TerminalPainter {
 public:
  explicit TerminalPainter(PainterStrings strings) : strings_(std::move(strings)) {}

  // What the terminal shows is no longer known (it was cleared, or another drew on it): the
  // next paint draws every cell and sets the attributes afresh.
  void Invalidate();
  // Writes, in one call of `write`, the bytes that bring the terminal from the last paint to
  // `next` (the cursor left at the model's hardware cursor when that is shown, else where
  // the model rests it) followed by
  // `after`; nothing when there is nothing to send. The cells count as shown only once the
  // write succeeded: after a failed one the next paint draws everything. Returns the write's
  // result.
  bool Paint(const Screen& next, const TerminalWrite& write, std::string_view after = {});

 private:
  // A cell as it is sent: ShowCell's look and the glyph's UTF-8 bytes, worked out once for
  // each character and attribute met (ShowCell is the painter's most frequent call).
  struct SentCell {
    CellLook look;
    char bytes[4] = {};
    uint8_t size = 0;
    bool plain = false;  // printable ASCII: may be written again in place of a move
  };
  const SentCell& Sent(const Cell& cell);

  void MoveTo(int row, int column, std::string& out);
  void SetLook(const CellLook& look, std::string& out);
  void Put(int row, int column, const Cell& cell, std::string& out);
  // Scrolls the region when the next screen holds its rows shifted and that saves bytes.
  void Scroll(const Screen& next, std::string& out);
  // The bytes of scrolling the region by `shift` rows (> 0: the content moves up).
  std::string ScrollBytes(int shift);

  PainterStrings strings_;
  using Rows = std::array<std::array<Cell, kColumns>, kRows>;
  const Cell& Shown(int row, int column) const { return shown_[row - 1][column - 1]; }
  // Whether row `row` of the terminal is known to show `cells`.
  bool RowShows(int row, const Screen::Row& cells) const;
  Rows shown_{};  // what the terminal shows, as far as shownValid_ and rowUnknown_ say
  bool shownValid_ = false;
  bool rowUnknown_[kRows + 1] = {};  // rows scrolled in: their cells are not known
  CellLook look_;
  bool lookKnown_ = false;
  int row_ = 0;      // where the terminal's cursor stands; 0 when not known
  int column_ = 0;   // 0 with row_ known: the cursor waits at the right margin of row_
  std::string out_;  // the bytes of the paint under way, its room kept between paints
  // Sent() for the characters of one attribute, made when the attribute is first painted.
  struct SentCells {
    std::array<SentCell, 256> cells;
    std::bitset<256> known;
  };
  std::array<std::unique_ptr<SentCells>, 256> sent_;
};

}  // namespace nutrimap
