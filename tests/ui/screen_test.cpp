// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/cp437.h"
#include "food/food_heading.h"
#include "scripted_platform.h"
#include "ui/console.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// A foreground of 16 to 31 sets the blink bit 0x80 and keeps its low four bits as the colour; the
// background keeps its low three bits, shifted up by four. So 23 on 1 is 0x80 + 0x10 + 7 = 0x97,
// and 14 as a background becomes 6, giving 0x60.
TEST(Attributes, ForegroundBlinksFrom16AndOnlyTheBackgroundsLowBitsShow) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  const Case cases[] = {{7, 1, 0x17},  {1, 7, 0x71}, {23, 1, 0x97}, {31, 0, 0x8F},
                        {0, 14, 0x60}, {14, 4, 78},  {0, 7, 112},   {15, 15, 0x7F}};
  for (const Case& c : cases) EXPECT_EQ(MakeAttribute(c.fg, c.bg), c.attr) << c.fg << "/" << c.bg;
  // 32 and 16 are the first values past the accepted ranges, 0 to 31 for the foreground and 0 to
  // 15 for the background.
  EXPECT_THROW(MakeAttribute(32, 0), std::out_of_range);
  EXPECT_THROW(MakeAttribute(0, 16), std::out_of_range);
}

TEST(TextOutput, ATextTooLongForTheRowStartsOnTheNextOne) {
  Screen screen;
  screen.SetColours(7, 1);
  screen.Clear();
  screen.Locate(3, 75);
  screen.Write("ABCDEF");  // 6 characters, 6 cells left: stays on row 3
  EXPECT_EQ(screen.RowText(3).substr(74), "ABCDEF");
  // Filling column 80 moves the cursor on at once, to column 1 of the next row.
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.Locate(5, 76);
  screen.Write("ABCDEF");  // 5 cells left: moves to row 6 first
  // The text moves as a whole, so the five cells it did not fit stay blank.
  EXPECT_EQ(screen.RowText(5).substr(75), "     ");
  EXPECT_EQ(screen.RowText(6).substr(0, 6), "ABCDEF");
  screen.Locate(7, 70);
  screen.Write(std::string(85, 'x'));  // longer than a row: written on, wrapping at column 80
  // Columns 70 to 80 hold 11 characters, which leaves 85 - 11 = 74 for row 8.
  EXPECT_EQ(screen.RowText(7).substr(69), std::string(11, 'x'));
  EXPECT_EQ(screen.RowText(8), std::string(74, 'x') + std::string(6, ' '));
}

TEST(TextOutput, ClearFillsTheCurrentColoursAndHomesTheCursor) {
  Screen screen;
  screen.SetColours(0, 14);
  // Moved away from home first, so that the cursor checks below prove that Clear brought it back.
  screen.Locate(10, 10);
  screen.Clear();
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 0x60}));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(HardwareCursor, MinusOneKeepsAValueAndZeroRowsBecomeOne) {
  Screen screen;
  // Nothing was set before, so this shows the starting state: row and column read 1, the other
  // three values 0.
  screen.SetCursor(-1, -1, -1, -1, -1);
  EXPECT_EQ(screen.HardwareCursor(), (CursorState{1, 1, 0, 0, 0}));
  screen.SetCursor(23, 40, 1, 6, 7);
  EXPECT_TRUE(screen.CursorShown());
  // Only the third value changes here; it is the one CursorShown follows, while position and shape
  // stay as they were.
  screen.SetCursor(-1, -1, 0, -1, -1);
  EXPECT_EQ(screen.HardwareCursor(), (CursorState{23, 40, 0, 6, 7}));
  EXPECT_FALSE(screen.CursorShown());
  screen.SetCursor(-1, -1, -1, -1, -1);
  EXPECT_EQ(screen.HardwareCursor(), (CursorState{23, 40, 0, 6, 7}));
}

TEST(TextBlock, WritesCellsStraightWithoutMovingTheTextCursor) {
  Screen screen;
  screen.Locate(2, 2);
  screen.SetColours(7, 1);
  // The block brings one attribute byte for each character, so it ignores the current colours: the
  // cells get 0x4E while the current attribute stays 0x17 and the text cursor stays at 2, 2.
  screen.PutTextBlock(23, 10, 1, 4, "AB C", std::string(4, '\x4E'));
  EXPECT_EQ(screen.RowText(23).substr(9, 4), "AB C");
  EXPECT_EQ(screen.RowAttrs(23).substr(9, 4), std::string(4, '\x4E'));
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.CurrentAttribute(), 0x17);
}

// A row or column outside the grid is the caller's mistake: a debug build stops there with
// a message; a release build reads blank cells and never reaches another row.
TEST(Bounds, AReachOutsideTheGridStopsADebugBuildAndReadsBlankOtherwise) {
  // The threadsafe style starts the test program afresh for each death check instead of going on
  // from a bare fork, which is slower but does not depend on the state of other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Screen screen;
  // Colours 14 on 4 give 0x4E, unlike the 0x07 expected of an outside row, so a read that strayed
  // into a real row would show.
  screen.SetColours(14, 4);
  screen.Clear();
  struct Place {
    int row, column;
  };
  constexpr Place kOutside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}, {25, 81}};
  // In a debug build the statement must die with the message; in a release build the macro simply
  // runs it, and the comparison inside becomes the check.
  for (const Place& place : kOutside) {
    EXPECT_DEBUG_DEATH(
        {
          const Cell cell = screen.At(place.row, place.column);
          EXPECT_EQ(cell, Cell{});
        },
        "outside the 25 x 80 grid")
        << place.row << "," << place.column;
  }
  for (const int row : {0, 26}) {
    EXPECT_DEBUG_DEATH(EXPECT_EQ(screen.RowText(row), std::string(80, ' ')), "outside the") << row;
    EXPECT_DEBUG_DEATH(EXPECT_EQ(screen.RowAttrs(row), std::string(80, '\x07')), "outside the")
        << row;
  }
  // The last cell and the first row must still read normally after the refused reaches.
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 0x4E}));
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
}

class Helpers : public ::testing::Test {
 protected:
  // Must be declared before console, which is built from io.platform: members are constructed in
  // the order of their declaration.
  testing::ScriptedPlatform io;
  Console console{io.platform};
  void SetUp() override {
    console.UseNormal();
    console.screen.Clear();
  }
};

// Each key takes eight columns, a digit and a label of seven, except the tenth: it starts at
// column 73 and has six for its label, so the bar ends at 79. The label colours stay current
// afterwards.
TEST_F(Helpers, TheFoodKeyBarCoversColumns1To79AndLeavesTheCursorHome) {
  DrawFoodKeyBar(console);
  EXPECT_EQ(console.screen.RowText(25),
            "1HELP   2ADDFOOD3DELFOOD4DIETFIL5PRINT  6       7       8       9SEARCH 0EXIT   ");
  EXPECT_EQ(console.screen.At(25, 1).attr, 0x71);   // digit: reverse
  EXPECT_EQ(console.screen.At(25, 2).attr, 0x62);   // label: 2 on 6
  EXPECT_EQ(console.screen.At(25, 73).attr, 0x71);  // digit 0 of F10
  EXPECT_EQ(console.screen.At(25, 80).attr, 0x17);  // column 80 is never written
  EXPECT_EQ(console.screen.CursorRow(), 1);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
  EXPECT_EQ(console.screen.CurrentAttribute(), 0x62);
}

TEST_F(Helpers, KeepKeyCellLeavesOnlyThatKeysEntry) {
  for (int k : {1, 5, 9, 10}) {
    // Drawn again for each key, because KeepKeyCell has blanked the other entries in the round
    // before.
    DrawFoodKeyBar(console);
    KeepKeyCell(console, k);
    const std::string row = console.screen.RowText(25);
    // Key 5 covers columns 8 * 5 - 7 = 33 to 40; key 10 covers 73 to 79, one column short, since
    // the bar does not reach column 80.
    const int first = 8 * k - 7, last = k == 10 ? 79 : 8 * k;
    for (int c = 1; c <= 79; ++c) {
      const bool kept = c >= first && c <= last;
      // Comparing the two truth values checks both directions: a cell outside the entry has the
      // normal 0x17, and a cell inside it must not.
      EXPECT_EQ(console.screen.At(25, c).attr == 0x17, !kept) << "F" << k << " column " << c;
      if (!kept) {
        EXPECT_EQ(row[c - 1], ' ') << "F" << k << " column " << c;
      }
    }
  }
  // The loop ended with key 10, so its entry is what remains on the row.
  EXPECT_EQ(console.screen.RowText(25).substr(72, 7), "0EXIT  ");
}

TEST_F(Helpers, TheHeadingAndTheClearedRows) {
  DrawFoodHeading(console);
  EXPECT_EQ(console.screen.RowText(1),
            "   FOOD TYPE" + std::string(45, ' ') + "CAL FIBR CARB  FAT PROT");
  // The heading colours the whole row, 5 on 7.
  EXPECT_EQ(console.screen.RowAttrs(1), std::string(80, '\x75'));
  // Colours and text differ from what the clearing should leave, so that both the blanks and the
  // return to 0x17 are really tested.
  console.screen.SetColours(0, 6);
  for (int row : {22, 23, 24}) console.WriteAt(row, 1, std::string(80, 'x'));
  ClearRow22(console);
  ClearRow23(console);
  ClearRow24(console);
  EXPECT_EQ(console.screen.RowText(22), std::string(80, ' '));
  EXPECT_EQ(console.screen.RowText(23), std::string(80, ' '));
  // Row 24 is cleared through column 79 only; the x in column 80 survives, unlike in rows 22 and
  // 23.
  EXPECT_EQ(console.screen.RowText(24), std::string(79, ' ') + "x");
  EXPECT_EQ(console.screen.CurrentAttribute(), 0x17);
}

TEST(ColourSchemes, MonochromeBarAndPromptsAreBlackOnGrey) {
  const ColourScheme mono = ColourScheme::MonochromeSet();
  EXPECT_EQ(MakeAttribute(mono.ReverseFg(), mono.ReverseBg()), 0x70);
  EXPECT_EQ(MakeAttribute(mono.PromptFg, mono.PromptBg), 0x70);
  const ColourScheme colour = ColourScheme::ColourSet();
  // 0x97 has the blink bit set, so the warning foreground lies in the blinking range: 23 on 1.
  EXPECT_EQ(MakeAttribute(colour.WarningFg(), colour.WarningBg()), 0x97);
}

TEST(CodePage437, GlyphsRoundTripAndUpperCaseKnowsSevenAccentedLetters) {
  EXPECT_EQ(Cp437ToUtf8("\xDB\xDD\x1A\x1B\x18\x19\x9C"), "█▌→←↑↓£");
  EXPECT_EQ(Utf8ToCp437("£ é █"), "\x9C \x82 \xDB");
  // A zero byte turns into a blank and therefore cannot be turned back, which is why the round
  // trip below starts at 32.
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
  // Runs of plain text between glyphs, at either end and none at all.
  EXPECT_EQ(Cp437ToUtf8("PEAS \x9C\x32\x1A\x1B OK"), "PEAS £2→← OK");
  EXPECT_EQ(Cp437ToUtf8("\x7F~ }"), "⌂~ }");
  EXPECT_EQ(Cp437ToUtf8(""), "");
  std::string appended = "ROW ";
  AppendCp437AsUtf8(appended, "\xDB\x41");
  EXPECT_EQ(appended, "ROW █A");
  // Each byte of the incomplete sequence becomes its own question mark.
  EXPECT_EQ(Utf8ToCp437("\xE2\x82"), "??");  // a cut sequence
  // The seven accented letters change to capitals at unrelated codes, such as 0x84 to 0x8E, so no
  // fixed offset would do. The brace right after z must stay as it is.
  EXPECT_EQ(UpperCase437("abc\x84\x94\x81\x82\xA4\x86\x87z{"), "ABC\x8E\x99\x9A\x90\xA5\x8F\x80Z{");
  for (int code = 32; code < 255; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << code;
  }
}

}  // namespace
}  // namespace nutrimap
