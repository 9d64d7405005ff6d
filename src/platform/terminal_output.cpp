// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The output side of the terminal front end: how a cell of the model looks on a terminal of
// 16, 8 or no colours, the painter's strings from the terminal's description, every write to
// the terminal (one a screen, its result told to the painter), the cursor's visibility and
// shape, the notice of a too small window, the bell, and the screen left on the normal
// terminal after the end.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/trim.h"
#include "platform/terminal.h"
#include "platform/terminal_terminfo.h"
#include "platform/write_all.h"

namespace nutrimap {
namespace {

// DECSCUSR shapes: blinking underline for insert mode, blinking block for overwrite, as the
// PC's cursor blinks.
int ShapeOf(const CursorState& cursor) {
  return cursor.firstLine != 0 ? 3 : 1;
}

}  // namespace

int AnsiColour(int pcColour) {
  return ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

CellLook LookOfAttribute(uint8_t attr, int colours) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  CellLook look;
  look.blink = (attr & 0x80) != 0;
  if (colours >= 16) {
    look.fg = static_cast<short>(AnsiColour(fg) + (fg & 8));
    look.bg = static_cast<short>(AnsiColour(bg));
    return look;
  }
  look.bold = (fg & 8) != 0;
  if (colours >= 8) {
    // A bright colour over its own dark half (light blue on blue) would be bold on the same
    // colour, gone wherever bold is not shown bright: it takes a neighbour of its family.
    static constexpr int kStandIn[8] = {7, 3, 3, 7, 5, 4, 7, 0};
    const int base = (fg & 8) != 0 && (fg & 7) == bg ? kStandIn[bg] : fg & 7;
    look.fg = static_cast<short>(AnsiColour(base));
    look.bg = static_cast<short>(AnsiColour(bg));
    return look;
  }
  // Two shades only. Black and blue, the page colours of both colour sets, stay dark; any
  // other background marks a bar, heading, prompt or entry field and is shown in reverse.
  // Black text on blue is the one case where the text is darker than a blue page.
  look.reverse = bg > 1 || (bg == 1 && fg == 0);
  // Grey is the reverse pair's own background (bars, key digits); the coloured backgrounds
  // (key labels, prompts, entry fields) are reversed in bold, so a key's digit and its label
  // stay apart.
  if (bg > 1 && bg < 7) look.bold = true;
  // Blue on black was underlined by the PC's monochrome adapter (the monochrome headings).
  look.underline = bg == 0 && (fg & 7) == 1;
  return look;
}

ShownCell ShowCell(const Cell& cell, int colours, bool asciiOnly) {
  constexpr uint8_t kFullBlock = 219;
  ShownCell shown{Cp437ToUnicode(cell.ch), LookOfAttribute(cell.attr, colours)};
  // A block is all ink. With two shades the page (black or blue) is dark, and a block on it
  // reversed would be drawn in the page's shade (black on blue is reversed, for text): a
  // block on the page is always lit. On a bar it stays dark, as the bar's text is.
  const bool onPage = ((cell.attr >> 4) & 7) <= 1;
  if (colours == 0 && onPage && cell.ch >= 219 && cell.ch <= 223) shown.look.reverse = false;
  if (!asciiOnly) return shown;
  shown.glyph = static_cast<unsigned char>(Cp437ToAscii(cell.ch));
  if (cell.ch == kFullBlock) {
    CellLook& look = shown.look;
    if (colours > 0) {
      // The block's colour becomes the background; bold would brighten only the space's ink.
      std::swap(look.fg, look.bg);
      look.bold = false;
    } else {
      look.reverse = !look.reverse;
    }
  }
  return shown;
}

int UsableColours(int terminalColours, int colourPairs) {
  if (terminalColours >= 16 && colourPairs >= 128) return 16;
  if (terminalColours >= 8 && colourPairs >= 64) return 8;
  return 0;
}

std::vector<std::string> TooSmallNotice(int columns, int rows) {
  // A size is one word: its spaces are joiners until the lines are made.
  constexpr char kJoiner = '\x01';
  const auto size = [](int across, int down) {
    return std::to_string(across) + kJoiner + 'x' + kJoiner + std::to_string(down);
  };
  std::ostringstream text;
  text << "NUTRIMAP needs a window of at least " << size(kColumns, kRows)
       << " characters. This one is " << size(columns, rows)
       << ". Please make it larger; the program goes on as soon as it fits.";
  std::vector<std::string> lines;
  std::istringstream words(text.str());
  std::string word;
  std::string line;
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    // A word longer than the window is cut into pieces that fit.
    while (word.size() > width) {
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  for (std::string& made : lines) std::replace(made.begin(), made.end(), kJoiner, ' ');
  return lines;
}

std::string KeptScreenText(const Screen& screen, bool asciiOnly) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = screen.RowText(row);
    if (asciiOnly)
      for (char& c : line) c = Cp437ToAscii(static_cast<uint8_t>(c));
    else
      line = Cp437ToUtf8(line);
    line.resize(TrimmedRight(line).size());
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& line : rows) out += line + "\n";
  return out;
}

PainterStrings Terminal::PaintingStrings() const {
  PainterStrings strings;
  strings.colours = colours_;
  strings.asciiOnly = asciiOnly_;
  // Every parameterised string the painter asks for is formatted here once, for every value
  // it can take on the 80 x 25 screen: painting is then table look-ups, no tiparm a move.
  {
    const std::string cup = terminfo::String("cup");
    std::vector<std::string> moves(static_cast<size_t>(kRows * kColumns));
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column)
        moves[static_cast<size_t>((row - 1) * kColumns + column - 1)] =
            terminfo::Format(cup, row - 1, column - 1);
    strings.moveTo = [moves = std::move(moves)](int row, int column) {
      return moves[static_cast<size_t>((row - 1) * kColumns + column - 1)];
    };
  }
  // Values 0 to kColumns: colour numbers, columns to move, rows to scroll.
  const auto parameterised = [](const std::string& capability) {
    std::vector<std::string> formatted(kColumns + 1);
    for (int value = 0; value <= kColumns; ++value)
      formatted[static_cast<size_t>(value)] = terminfo::Format(capability, value);
    return [formatted = std::move(formatted), capability](int value) {
      if (value >= 0 && value <= kColumns) return formatted[static_cast<size_t>(value)];
      return terminfo::Format(capability, value);
    };
  };
  // One column right has its own, shorter sequence on most terminals.
  if (const std::string right = terminfo::String("cuf"); !right.empty())
    strings.moveRight = [right = parameterised(right),
                         one = terminfo::String("cuf1")](int columns) {
      std::string bytes = right(columns);
      return columns == 1 && !one.empty() && one.size() < bytes.size() ? one : bytes;
    };
  strings.setForeground = parameterised(terminfo::String("setaf"));
  strings.setBackground = parameterised(terminfo::String("setab"));
  strings.resetLook = terminfo::String("sgr0");
  strings.bold = terminfo::String("bold");
  strings.blink = terminfo::String("blink");
  strings.reverse = terminfo::String("rev");
  strings.underline = terminfo::String("smul");
  strings.bottomRightSafe = !terminfo::Flag("am") || terminfo::Flag("xenl");
  strings.wrapsAtMargin = terminfo::Flag("am") && terminfo::Flag("xenl");
  if (const std::string cr = terminfo::String("cr"), down = terminfo::String("cud1");
      cr.size() == 1 && !down.empty())
    strings.nextRow = cr + down;
  if (const std::string cr = terminfo::String("cr"); cr.size() == 1) strings.rowStart = cr;
  strings.left = terminfo::String("cub1");
  // The lists of both screens fill rows 2 to 21: a scroll of that region moves a page.
  // Where a scroll of n rows has no sequence, it is n scrolls of one.
  const std::string region = terminfo::String("csr");
  const std::string index = terminfo::String("indn");
  const std::string reverseIndex = terminfo::String("rin");
  strings.scrollUp =
      !index.empty() ? parameterised(index) : RepeatedScroll(terminfo::String("ind"));
  strings.scrollDown =
      !reverseIndex.empty() ? parameterised(reverseIndex) : RepeatedScroll(terminfo::String("ri"));
  if (!region.empty() && strings.scrollUp && strings.scrollDown) {
    // The painter sets the list's region and the whole screen again, nothing else.
    strings.setRegion = [region, list = terminfo::Format(region, 1, 20),
                         whole = terminfo::Format(region, 0, kRows - 1)](int top, int bottom) {
      if (top == 2 && bottom == 21) return list;
      if (top == 1 && bottom == kRows) return whole;
      return terminfo::Format(region, top - 1, bottom - 1);
    };
    strings.scrollTop = 2;
    strings.scrollBottom = 21;
  }
  return strings;
}

std::string Terminal::CursorBytes(const Screen& screen) {
  std::string bytes;
  const bool shown = screen.CursorShown();
  // Without Ss the two visible levels stand for the two shapes: normal is usually an
  // underline, very visible a block.
  int visibility = 0;
  if (shown) visibility = setShape_.empty() && ShapeOf(screen.HardwareCursor()) == 1 ? 2 : 1;
  if (visibility != visibility_) {
    const std::string& level =
        visibility == 0 ? hideCursor_
                        : (visibility == 2 && !bigCursor_.empty() ? bigCursor_ : showCursor_);
    bytes += level;
    visibility_ = visibility;
    // Some terminals' cnorm resets the shape as well, so it is sent again.
    shape_ = -1;
  }
  if (shown && !setShape_.empty() && ShapeOf(screen.HardwareCursor()) != shape_) {
    shape_ = ShapeOf(screen.HardwareCursor());
    bytes += terminfo::Format(setShape_, shape_);
  }
  return bytes;
}

void Terminal::Show(const Screen& screen) {
  if (!open_) return;
  last_ = screen;
  if (tooSmall_) return;
  // One write a screen: the changed cells, then the cursor's place, visibility and shape.
  // The painter learns from Send whether the terminal took them; after a failed write it
  // paints every cell the next time.
  const std::string cursor = CursorBytes(screen);
  if (!painter_.Paint(
          screen, [this](std::string_view bytes) { return Send(bytes); }, cursor)) {
    // Nor is the cursor's look known after a failed write.
    visibility_ = -1;
    shape_ = -1;
    CheckHangUp();
  }
}

bool Terminal::Send(std::string_view bytes) {
  return bytes.empty() || WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

void Terminal::DrawNotice() {
  const std::vector<std::string> lines = TooSmallNotice(columns_, rows_);
  std::string bytes = clearScreen_ + hideCursor_;
  visibility_ = 0;
  const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  const std::string cup = terminfo::String("cup");
  for (size_t k = 0; k < lines.size() && top + static_cast<int>(k) < rows_; ++k) {
    const int left = std::max(0, (columns_ - static_cast<int>(lines[k].size())) / 2);
    bytes += terminfo::Format(cup, top + static_cast<int>(k), left);
    bytes += lines[k].substr(0, static_cast<size_t>(columns_ - left));
  }
  (void)Send(bytes);
}

void Terminal::Resized() {
  tooSmall_ = rows_ < kRows || columns_ < kColumns;
  if (tooSmall_) {
    DrawNotice();
    return;
  }
  // Clear the whole window, the part outside the 80 x 25 too, then draw the model afresh.
  (void)Send(clearScreen_);
  painter_.Invalidate();
  visibility_ = -1;
  shape_ = -1;
  Show(Screen(last_));
}

void Terminal::Beep() {
  if (open_) (void)Send(bell_);
}

void Terminal::Tone(int /*hertz*/, double ticks) {
  Beep();
  if (ticks > 0) Sleep(std::chrono::milliseconds(std::lround(ticks * 1000.0 / 18.2)));
}

}  // namespace nutrimap
