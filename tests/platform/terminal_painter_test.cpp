// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The painter's bytes replayed into a small virtual terminal must leave it showing the model,
// cell for cell and look for look, after every screen of a series: pages scrolled both ways,
// a bar moving, scattered changes, a field typed into, on a terminal that scrolls many rows a
// sequence and on one that scrolls one. Byte counts are checked only where a paint must be
// nearly free (a typed letter, nothing changed) or a scroll must pay.
#include "platform/terminal_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"

namespace nutrimap {
namespace {

// How the made-up terminal scrolls a region: n rows a sequence, or one (line feed at the
// bottom, ESC M at the top) as the Linux console and vt100 do.
enum class Scrolls { ManyRows, OneRow };

// Sequences of a made-up terminal, each easy to read back: ESC [ numbers letter.
PainterStrings TestStrings(int colours, bool asciiOnly = false,
                           Scrolls scrolls = Scrolls::ManyRows) {
  PainterStrings strings;
  strings.colours = colours;
  strings.asciiOnly = asciiOnly;
  strings.moveTo = [](int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  };
  strings.moveRight = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
  strings.setForeground = [](int c) { return "\x1b[" + std::to_string(c) + "f"; };
  strings.setBackground = [](int c) { return "\x1b[" + std::to_string(c) + "b"; };
  strings.resetLook = "\x1b[0m";
  strings.bold = "\x1b[1m";
  strings.blink = "\x1b[5m";
  strings.reverse = "\x1b[7m";
  strings.underline = "\x1b[4m";
  strings.setRegion = [](int top, int bottom) {
    return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
  };
  strings.scrollUp = [](int n) { return "\x1b[" + std::to_string(n) + "S"; };
  strings.scrollDown = [](int n) { return "\x1b[" + std::to_string(n) + "T"; };
  if (scrolls == Scrolls::OneRow) {
    strings.scrollUp = RepeatedScroll("\n");
    strings.scrollDown = RepeatedScroll("\x1bM");
  }
  strings.scrollTop = 2;
  strings.scrollBottom = 21;
  strings.nextRow = "\r\n";
  strings.rowStart = "\r";
  strings.left = "\b";
  strings.wrapsAtMargin = true;
  return strings;
}

struct VirtualCell {
  char32_t glyph = U'?';  // what a cleared terminal shows is not the model's
  CellLook look;
  bool operator==(const VirtualCell&) const = default;
};

// Plays the made-up terminal's sequences; scrolled-in rows are filled with '?' so a row the
// painter forgets to draw shows.
class VirtualTerminal {
 public:
  void Play(const std::string& bytes) {
    for (size_t k = 0; k < bytes.size();) {
      // The cursor waits at the margin after the last column (as with xenl): a carriage
      // return brings it back to the start of that row.
      if (bytes[k] == '\r' || bytes[k] == '\n') {
        ASSERT_GE(row_, 1) << "a carriage return or line feed from an unknown row";
        if (bytes[k] == '\r') column_ = 1;
        if (bytes[k] == '\n') {
          // At the bottom of a region a line feed scrolls it; the whole screen never scrolls.
          ASSERT_LT(row_, kRows) << "a line feed that scrolls the screen";
          if (row_ == bottom_)
            ScrollRegion(1);
          else
            ++row_;
        }
        ++k;
        continue;
      }
      if (bytes[k] == '\b') {
        ASSERT_GT(column_, 1) << "a backspace from the row's start or the margin";
        --column_;
        ++k;
        continue;
      }
      if (bytes[k] == '\x1b' && k + 1 < bytes.size() && bytes[k + 1] == 'M') {
        ASSERT_GE(row_, 1) << "a reverse index from an unknown row";
        if (row_ == top_)
          ScrollRegion(-1);
        else
          --row_;
        k += 2;
        continue;
      }
      if (bytes[k] == '\x1b') {
        size_t end = k + 2;
        while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
        Sequence(bytes.substr(k + 2, end - k - 2), bytes[end]);
        k = end + 1;
        continue;
      }
      // One UTF-8 character.
      const auto lead = static_cast<unsigned char>(bytes[k]);
      const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
      char32_t code = length == 1 ? lead : lead & (0x3f >> (length - 1));
      for (size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[k + i] & 0x3f);
      k += length;
      // Waiting at the margin, a character wraps to the next row's start (xenl); on the
      // last row it would scroll the screen.
      if (column_ == 0 && row_ >= 1) {
        ASSERT_LT(row_, kRows) << "a character that wraps off the last row";
        ++row_;
        column_ = 1;
      }
      ASSERT_TRUE(row_ >= 1 && row_ <= kRows && column_ >= 1 && column_ <= kColumns)
          << "a character written with the cursor at " << row_ << "," << column_;
      cells_[row_ - 1][column_ - 1] = {code, look_};
      // The cursor stays at the margin after the last column: its place is then unknown.
      column_ = column_ == kColumns ? 0 : column_ + 1;
    }
  }
  const VirtualCell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void Sequence(const std::string& params, char final) {
    std::vector<int> n;
    size_t at = 0;
    while (at <= params.size()) {
      const size_t semicolon = params.find(';', at);
      n.push_back(std::stoi(params.substr(at, semicolon - at)));
      if (semicolon == std::string::npos) break;
      at = semicolon + 1;
    }
    switch (final) {
      case 'H':
        row_ = n[0];
        column_ = n[1];
        break;
      case 'C':
        ASSERT_GE(column_, 1) << "a move right from an unknown place";
        column_ += n[0];
        break;
      case 'f':
        look_.fg = static_cast<short>(n[0]);
        break;
      case 'b':
        look_.bg = static_cast<short>(n[0]);
        break;
      case 'm':
        // Several renditions may come in one sequence; 38;5;N and 48;5;N set colours.
        for (size_t i = 0; i < n.size(); ++i) {
          if (n[i] == 0) look_ = CellLook{.fg = -2, .bg = -2};
          if (n[i] == 1) look_.bold = true;
          if (n[i] == 5) look_.blink = true;
          if (n[i] == 7) look_.reverse = true;
          if (n[i] == 4) look_.underline = true;
          if ((n[i] == 38 || n[i] == 48) && i + 2 < n.size()) {
            (n[i] == 38 ? look_.fg : look_.bg) = static_cast<short>(n[i + 2]);
            i += 2;
          }
        }
        break;
      case 'r':
        top_ = n[0];
        bottom_ = n[1];
        row_ = column_ = 0;  // as DEC terminals home the cursor
        break;
      case 'S':
      case 'T':
        ASSERT_TRUE(row_ >= top_ && row_ <= bottom_) << "scroll outside the region";
        for (int k = 0; k < n[0]; ++k) ScrollRegion(final == 'S' ? 1 : -1);
        break;
      default:
        FAIL() << "unknown sequence " << params << final;
    }
  }
  // One row up (1) or down (-1); the row scrolled in shows '?'.
  void ScrollRegion(int direction) {
    if (direction > 0) {
      for (int r = top_; r < bottom_; ++r) cells_[r - 1] = cells_[r];
      cells_[bottom_ - 1] = {};
    } else {
      for (int r = bottom_; r > top_; --r) cells_[r - 1] = cells_[r - 2];
      cells_[top_ - 1] = {};
    }
  }

  std::array<std::array<VirtualCell, kColumns>, kRows> cells_{};
  CellLook look_{.fg = -2, .bg = -2};
  int row_ = 0;
  int column_ = 0;
  int top_ = 1;
  int bottom_ = kRows;
};

// The model's cells as the front end shows them: glyphs, or their ASCII stand-ins.
void ExpectShows(const VirtualTerminal& terminal, const Screen& screen, int colours,
                 const std::string& what, bool asciiOnly = false) {
  int wrong = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      if (row == kRows && column == kColumns) continue;
      const auto [glyph, look] = ShowCell(screen.At(row, column), colours, asciiOnly);
      const VirtualCell want{glyph, look};
      const VirtualCell& got = terminal.At(row, column);
      // Pair numbers are curses' business; the painter sends colours and attributes.
      const bool coloursRight = colours == 0 || (got.look.fg == look.fg && got.look.bg == look.bg);
      if (!(got.glyph == want.glyph && coloursRight && got.look.bold == look.bold &&
            got.look.blink == look.blink && got.look.reverse == look.reverse &&
            got.look.underline == look.underline) &&
          ++wrong <= 3)
        ADD_FAILURE() << what << ": cell " << row << "," << column;
    }
  if (screen.CursorShown()) {
    EXPECT_EQ(terminal.row(), screen.HardwareCursor().row) << what;
    EXPECT_EQ(terminal.column(), screen.HardwareCursor().column) << what;
  }
}

void WriteAt(Screen& screen, int row, int column, const std::string& text) {
  screen.Locate(row, column);
  screen.Write(text);
}

// The bytes of one paint that succeeds.
std::string Bytes(TerminalPainter& painter, const Screen& screen) {
  std::string bytes;
  EXPECT_TRUE(painter.Paint(screen, [&bytes](std::string_view out) {
    bytes = out;
    return true;
  }));
  return bytes;
}

// A list screen: heading, 20 rows of foods from `top`, the bar on `bar`, a key bar. A food's
// row is the same wherever it stands, but for every fifth food's value, which changes with
// the edition.
Screen ListScreen(int top, int bar, int edition = 0) {
  Screen screen;
  screen.SetColours(5, 7);
  WriteAt(screen, 1, 1, "   FOOD TYPE                                             CAL FIBR CARB");
  for (int row = 2; row <= 21; ++row) {
    if (row == bar) {
      screen.SetColours(1, 7);
    } else {
      screen.SetColours(7, 1);
    }
    const int food = top + row - 2;
    // Descriptions that differ in most cells from food to food, as real ones do.
    std::string text = "FOOD " + std::to_string(food) + " ";
    for (int k = 0; k < 40; ++k)
      text += static_cast<char>('A' + (food * 7 + k * (food % 5 + 1)) % 26);
    text += ", RAW (1 CUP)";
    text.resize(56, ' ');
    text += std::to_string(food * 7 % 900) + "  " +
            std::to_string((food * 37 + (food % 5 == 0 ? edition : 0)) % 90) + " \xb1\xdb";
    text.resize(80, ' ');
    WriteAt(screen, row, 1, text);
  }
  screen.SetColours(2, 6);
  WriteAt(screen, 25, 1,
          "1HELP   2ADDFOOD3DELFOOD4DIETFIL5PRINT  6       7       8       9SEARCH 0EXIT");
  return screen;
}

// In both character sets: UTF-8, and ASCII stand-ins, where no byte above ASCII may go out.
TEST(TerminalPainter, EveryPaintLeavesTheTerminalShowingTheModel) {
  for (const Scrolls scrolls : {Scrolls::ManyRows, Scrolls::OneRow})
    for (const bool asciiOnly : {false, true})
      for (int colours : {16, 8, 0}) {
        std::mt19937 random(7);
        TerminalPainter painter(TestStrings(colours, asciiOnly, scrolls));
        const std::string kind = std::to_string(colours) + " colours" +
                                 (asciiOnly ? ", ASCII" : "") +
                                 (scrolls == Scrolls::OneRow ? ", one row a scroll" : "");
        const auto paint = [&](const Screen& screen) {
          std::string bytes = Bytes(painter, screen);
          if (asciiOnly) {
            EXPECT_TRUE(std::none_of(bytes.begin(), bytes.end(), [](char c) {
              return static_cast<uint8_t>(c) >= 0x80;
            })) << kind;
          }
          return bytes;
        };
        VirtualTerminal terminal;
        struct Step {
          const char* what;
          int top;
          int bar;
        };
        const Step steps[] = {{"first page", 1, 10},  {"bar down", 1, 11},  {"page down", 11, 11},
                              {"scroll one", 12, 21}, {"page up", 2, 21},   {"home", 1, 2},
                              {"end", 981, 21},       {"back 19", 962, 21}, {"on 19", 981, 21},
                              {"same again", 981, 21}};
        int edition = 0;
        for (const Step& step : steps) {
          const Screen screen = ListScreen(step.top, step.bar, ++edition);
          terminal.Play(paint(screen));
          ExpectShows(terminal, screen, colours, std::string(step.what) + ", " + kind, asciiOnly);
        }
        // Scattered changes in every attribute, and an invalidated terminal drawn afresh.
        Screen screen = ListScreen(1, 10);
        for (int k = 0; k < 300; ++k) {
          screen.SetColours(static_cast<int>(random() % 32), static_cast<int>(random() % 8));
          WriteAt(screen, static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 79) + 1,
                  std::string(1, static_cast<char>(random() % 255 + 1)));
          if (k % 50 == 0) {
            terminal = VirtualTerminal();
            painter.Invalidate();
          }
          if (k % 10 == 0) {
            terminal.Play(paint(screen));
            ExpectShows(terminal, screen, colours,
                        "scattered change " + std::to_string(k) + ", " + kind, asciiOnly);
          }
        }
      }
}

TEST(TerminalPainter, ALetterTypedAtTheCursorCostsItsByteAndNothingAlreadyShownIsSent) {
  TerminalPainter painter(TestStrings(16));
  VirtualTerminal terminal;
  Screen screen = ListScreen(1, 10);
  screen.SetColours(14, 4);
  WriteAt(screen, 23, 30, "    ");
  screen.SetCursor(23, 30, 1, 6, 7);
  terminal.Play(Bytes(painter, screen));
  EXPECT_EQ(Bytes(painter, screen), "");
  // The first letter sets the field's colours; the second finds them set and the cursor
  // standing where it goes.
  screen.SetColours(14, 4);
  WriteAt(screen, 23, 30, "A");
  screen.SetCursor(23, 31, 1, -1, -1);
  terminal.Play(Bytes(painter, screen));
  WriteAt(screen, 23, 31, "B");
  screen.SetCursor(23, 32, 1, -1, -1);
  const std::string bytes = Bytes(painter, screen);
  EXPECT_EQ(bytes, "B");
  terminal.Play(bytes);
  ExpectShows(terminal, screen, 16, "typed letters");
  // Backspace: the last letter blanked and the cursor back on it, relative moves both ways.
  WriteAt(screen, 23, 31, " ");
  screen.SetCursor(23, 31, 1, -1, -1);
  const std::string back = Bytes(painter, screen);
  EXPECT_EQ(back, "\b \b");
  terminal.Play(back);
  ExpectShows(terminal, screen, 16, "a letter rubbed out");
  // Back to the row's start: a carriage return rather than an address.
  screen.SetCursor(23, 1, 1, -1, -1);
  const std::string home = Bytes(painter, screen);
  EXPECT_EQ(home, "\r");
  terminal.Play(home);
  EXPECT_EQ(terminal.column(), 1);
}

// Unchanged cells between two changes may be written again instead of moved over, but only
// where they go out as one byte of their own: code 127 (a house glyph) is no DEL byte, and
// an arrow is three bytes of UTF-8 or its one-byte stand-in.
TEST(TerminalPainter, CellsWrittenAgainBetweenChangesAreTheirOwnGlyphs) {
  for (const bool asciiOnly : {false, true}) {
    TerminalPainter painter(TestStrings(16, asciiOnly));
    VirtualTerminal terminal;
    Screen screen;
    WriteAt(screen, 5, 1,
            "A\x7f"
            "C\x1a"
            "E");
    terminal.Play(Bytes(painter, screen));
    WriteAt(screen, 5, 1, "X");
    WriteAt(screen, 5, 3, "Y");
    WriteAt(screen, 5, 5, "Z");
    const std::string bytes = Bytes(painter, screen);
    EXPECT_EQ(bytes.find('\x7f'), std::string::npos) << asciiOnly;
    terminal.Play(bytes);
    ExpectShows(terminal, screen, 16, asciiOnly ? "ASCII" : "UTF-8", asciiOnly);
  }
}

TEST(TerminalPainter, ANewRowStartsWithCarriageReturnAndLineFeedAndColoursComeInOneSequence) {
  PainterStrings strings = TestStrings(16);
  strings.setForeground = [](int c) { return "\x1b[38;5;" + std::to_string(c) + "m"; };
  strings.setBackground = [](int c) { return "\x1b[48;5;" + std::to_string(c) + "m"; };
  TerminalPainter painter(strings);
  VirtualTerminal terminal;
  Screen screen = ListScreen(1, 10);
  terminal.Play(Bytes(painter, screen));
  // Row 3 from its second column and row 4 whole, in yellow on red (terminal colours 11 and
  // 1): after the last column of row 3 the cursor waits at the margin, and the next
  // character wraps to row 4.
  screen.SetColours(14, 4);
  WriteAt(screen, 3, 2, std::string(79, 'A'));
  WriteAt(screen, 4, 1, std::string(80, 'B'));
  const std::string bytes = Bytes(painter, screen);
  EXPECT_EQ(bytes, "\x1b[3;2H\x1b[38;5;11;48;5;1m" + std::string(79, 'A') + std::string(80, 'B'));
  terminal.Play(bytes);
  ExpectShows(terminal, screen, 16, "two rows");
  // Where the character would not wrap, the next row is two bytes away.
  strings.wrapsAtMargin = false;
  TerminalPainter returning(strings);
  Bytes(returning, ListScreen(1, 10));
  EXPECT_EQ(Bytes(returning, screen),
            "\x1b[3;2H\x1b[38;5;11;48;5;1m" + std::string(79, 'A') + "\r\n" + std::string(80, 'B'));
  // Without a pair for the next row either, the cursor is addressed.
  strings.nextRow.clear();
  TerminalPainter addressing(strings);
  Bytes(addressing, ListScreen(1, 10));
  EXPECT_EQ(Bytes(addressing, screen).find('\r'), std::string::npos);
}

// A list moved by a row or a page is scrolled, not painted again, also where the terminal
// scrolls one row a sequence: what is sent is the scroll, the rows scrolled in and the bar.
TEST(TerminalPainter, AMovedListIsScrolledOnEitherKindOfTerminal) {
  struct Move {
    const char* what;
    int fromTop, fromBar, toTop, toBar;
    int rowsIn;  // rows scrolled in, painted whole
  };
  constexpr Move kMoves[] = {{"Down at the last row", 1, 20, 2, 20, 1},
                             {"PgDn", 1, 10, 11, 10, 10},
                             {"PgUp", 11, 10, 1, 10, 10},
                             {"Up at the first row", 11, 1, 10, 1, 1}};
  for (const Scrolls scrolls : {Scrolls::ManyRows, Scrolls::OneRow})
    for (const Move& move : kMoves) {
      const std::string what =
          std::string(move.what) + (scrolls == Scrolls::OneRow ? ", one row a scroll" : "");
      TerminalPainter painter(TestStrings(16, false, scrolls));
      VirtualTerminal terminal;
      terminal.Play(Bytes(painter, ListScreen(move.fromTop, move.fromBar)));
      const Screen next = ListScreen(move.toTop, move.toBar);
      const std::string bytes = Bytes(painter, next);
      terminal.Play(bytes);
      ExpectShows(terminal, next, 16, what);
      EXPECT_NE(bytes.find("\x1b[2;21r"), std::string::npos) << what;
      // The rows scrolled in and the two bar rows, with a little for moves and colours.
      EXPECT_LT(bytes.size(), static_cast<size_t>((move.rowsIn + 2) * 80 + 120)) << what;
    }
}

// A paint whose write fails leaves what the terminal shows unknown: the next paint draws
// every cell, even of a screen the failed paint already carried.
TEST(TerminalPainter, AfterAFailedWriteTheNextPaintIsAFullOne) {
  TerminalPainter painter(TestStrings(16));
  Screen screen = ListScreen(1, 10);
  EXPECT_FALSE(Bytes(painter, screen).empty());
  WriteAt(screen, 23, 1, "CHANGED");
  std::string tried;
  EXPECT_FALSE(painter.Paint(
      screen,
      [&tried](std::string_view out) {
        tried = out;
        return false;
      },
      "<cursor>"));
  // The cursor's bytes went into the same write, last.
  EXPECT_EQ(tried.substr(tried.size() - 8), "<cursor>");
  VirtualTerminal blank;
  blank.Play(Bytes(painter, screen));
  ExpectShows(blank, screen, 16, "after a failed write");
  // Once written, the same screen costs nothing.
  EXPECT_EQ(Bytes(painter, screen), "");
}

}  // namespace
}  // namespace nutrimap
