// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "info/title.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal_look.h"
#include "screen_dump.h"
#include "scripted_platform.h"
#include "ui/console.h"
#include "ui/random.h"

namespace nutrimap {
namespace {

// The logo table read back as 7 rows of '#' (full), '>' (half) and ' ' (empty).
std::vector<std::string> LogoPicture() {
  const auto& table = LogoTable();
  std::vector<std::string> rows(kLogoRows);
  for (int r = 0; r < kLogoRows; ++r)
    for (int k = 0; k < kLogoColumns; ++k) {
      const uint8_t code = table[static_cast<size_t>(r * (kLogoColumns + 1) + k)];
      rows[r] += code == kLogoFull ? '#' : code == kLogoHalf ? '>' : ' ';
    }
  return rows;
}

TEST(LogoTable, HoldsSevenRowsOf78CellsEachEndedThenTheEndOfTheLogo) {
  const auto& table = LogoTable();
  ASSERT_EQ(table.size(), 554u);
  for (int r = 0; r < kLogoRows; ++r) {
    const size_t start = static_cast<size_t>(r * (kLogoColumns + 1));
    for (int k = 0; k < kLogoColumns; ++k)
      EXPECT_LE(table[start + k], kLogoHalf) << "row " << r + 1 << " cell " << k + 1;
    EXPECT_EQ(table[start + kLogoColumns], kLogoRowEnd) << "end of row " << r + 1;
  }
  EXPECT_EQ(table.back(), kLogoEnd);
}

TEST(LogoTable, SpellsEightLettersOfFullHeightCentredBetweenEmptyColumns) {
  const std::vector<std::string> picture = LogoPicture();
  auto columnEmpty = [&](int k) {
    for (const std::string& row : picture)
      if (row[k] != ' ') return false;
    return true;
  };
  struct Letter {
    int first, last;
  };
  std::vector<Letter> letters;
  for (int k = 0; k < kLogoColumns; ++k) {
    if (columnEmpty(k)) continue;
    if (letters.empty() || letters.back().last != k - 1)
      letters.push_back({k, k});
    else
      letters.back().last = k;
  }
  ASSERT_EQ(letters.size(), 8u) << "letters are the groups of columns between empty ones";
  for (const Letter& letter : letters) {
    for (int r : {0, kLogoRows - 1}) {
      bool inked = false;
      for (int k = letter.first; k <= letter.last; ++k) inked |= picture[r][k] != ' ';
      EXPECT_TRUE(inked) << "the letter at column " << letter.first + 1 << " is not 7 rows high";
    }
  }
  const int leftMargin = letters.front().first;
  const int rightMargin = kLogoColumns - 1 - letters.back().last;
  EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << leftMargin << " and " << rightMargin;
}

TEST(LogoTable, HalfBlocksOnlyRoundTheOuterEdgeOfAStroke) {
  const std::vector<std::string> picture = LogoPicture();
  auto at = [&](int r, int k) {
    if (r < 0 || r >= kLogoRows || k < 0 || k >= kLogoColumns) return ' ';
    return picture[r][k];
  };
  int halves = 0;
  for (int r = 0; r < kLogoRows; ++r)
    for (int k = 0; k < kLogoColumns; ++k) {
      if (picture[r][k] != '>') continue;
      ++halves;
      // A left half block leaves the right half of its cell empty, so the outline is only
      // rounded when nothing follows it on the right and it ends a stroke it belongs to.
      EXPECT_EQ(at(r, k + 1), ' ') << "half block inside a stroke, row " << r + 1;
      EXPECT_TRUE(at(r, k - 1) == '#' || at(r - 1, k) == '#' || at(r + 1, k) == '#')
          << "half block on its own, row " << r + 1 << " column " << k + 1;
    }
  EXPECT_GT(halves, 0);
}

// A speaker that also notes where the text cursor stood when each tone began.
struct CursorNotingSpeaker : testing::SoundLog {
  const Screen* screen = nullptr;
  std::vector<int> cursorRows;
  void Tone(int hertz, double ticks) override {
    cursorRows.push_back(screen->CursorRow() * 100 + screen->CursorColumn());
    SoundLog::Tone(hertz, ticks);
  }
};

class TitleTest : public ::testing::Test {
 protected:
  TitleTest() { speaker.screen = &console.screen; }

  // As the program starts: normal colours, a cleared screen, the cursor at row 1, column 1.
  void Start(uint32_t seed, const ColourScheme& scheme = ColourScheme::ColourSet()) {
    console.colours = scheme;
    random.Seed(seed);
    console.UseNormal();
    console.screen.Clear();
    state = TitleState{};
    speaker.sounds.clear();
    speaker.cursorRows.clear();
  }
  void Draw(bool tones) {
    console.screen.Locate(1, 1);
    DrawTitle(console, random, state, tones);
  }
  void Redraw() {
    state.logoPosition = 0;
    Draw(true);
  }

  // Draws the title twice (the second drawing as a redraw) for each seed and hands over
  // every cell of the logo.
  template <class Look>
  void ForEachLogoCell(const ColourScheme& scheme, uint32_t seeds, Look look) {
    for (uint32_t seed = 0; seed < seeds; ++seed) {
      Start(seed, scheme);
      Draw(false);
      Redraw();
      for (int row = 1; row <= kLogoRows; ++row)
        for (int column = 1; column <= kLogoColumns; ++column)
          look(seed, row, column, console.screen.At(row, column));
    }
  }

  testing::ScriptedPlatform machine;
  CursorNotingSpeaker speaker;
  Platform platform = machine.With({.speaker = &speaker});
  Console console{platform};
  Random random;
  TitleState state;
};

TEST_F(TitleTest, NoLogoCellIsEverInTheBackgroundColour) {
  for (const ColourScheme& scheme : {ColourScheme::ColourSet(), ColourScheme::MonochromeSet()}) {
    const uint8_t normal = MakeAttribute(scheme.NormalFg, scheme.NormalBg);
    std::set<int> coloursSeen;
    ForEachLogoCell(scheme, 100, [&](uint32_t seed, int row, int column, const Cell& cell) {
      if (cell.ch == ' ') {
        EXPECT_EQ(cell.attr, normal) << "row " << row << " column " << column;
        return;
      }
      EXPECT_TRUE(cell.ch == 0xDB || cell.ch == 0xDD) << "row " << row << " col " << column;
      const int fg = cell.attr & 15;
      EXPECT_NE(fg, scheme.NormalBg) << "seed " << seed << " row " << row << " col " << column;
      EXPECT_EQ(cell.attr >> 4, scheme.NormalBg) << "background, or blinking";
      coloursSeen.insert(fg);
    });
    // The blocks take every colour but the background's, so the colour is really drawn.
    EXPECT_EQ(coloursSeen.size(), 15u) << "background " << scheme.NormalBg;
  }
}

// Whether a cell as a terminal without colours shows it has its left half lit: the ink of a
// block, or the reversed cell of a space. The page of such a terminal is dark.
bool LeftHalfLit(const ShownCell& shown) {
  const bool ink = shown.glyph == U'\u2588' || shown.glyph == U'\u258c' || shown.glyph == U'[';
  if (!ink) {
    EXPECT_EQ(shown.glyph, U' ');
  }
  return ink != shown.look.reverse;
}

// On a terminal of two shades (vt100) every block of the logo, in either colour set, is
// lit against the dark page, with UTF-8 glyphs and with their ASCII stand-ins alike: black on
// blue is reverse video for text, and a reversed block would be drawn in the page colour.
TEST_F(TitleTest, EveryLogoBlockIsLitOnATerminalWithoutColours) {
  for (const ColourScheme& scheme : {ColourScheme::ColourSet(), ColourScheme::MonochromeSet()}) {
    int blackOnBlue = 0;
    ForEachLogoCell(scheme, 20, [&](uint32_t seed, int row, int column, const Cell& cell) {
      if (cell.ch == ' ') return;
      blackOnBlue += cell.attr == 0x10;
      for (const bool asciiOnly : {false, true})
        EXPECT_TRUE(LeftHalfLit(ShowCell(cell, 0, asciiOnly)))
            << "seed " << seed << " row " << row << " column " << column << " attribute "
            << int{cell.attr} << (asciiOnly ? " in ASCII" : "");
    });
    if (scheme.NormalBg == 1) {
      EXPECT_GT(blackOnBlue, 0) << "the case that was lost is drawn";
    }
  }
}

TEST_F(TitleTest, OnlyTheSecondDrawingSoundsOneToneAfterEachFinishedRow) {
  std::set<int> allowed{400};
  for (int hertz = 500; hertz <= 1150; hertz += 50) allowed.insert(hertz);
  std::set<int> pitchesHeard;
  for (uint32_t seed = 0; seed < 50; ++seed) {
    Start(seed);
    Draw(false);
    EXPECT_TRUE(speaker.sounds.empty()) << "seed " << seed;
    Redraw();
    ASSERT_EQ(speaker.sounds.size(), 7u) << "seed " << seed;
    for (const testing::Sound& sound : speaker.sounds) {
      EXPECT_TRUE(allowed.count(sound.hertz)) << sound.hertz << " Hz, seed " << seed;
      EXPECT_EQ(sound.ticks, 2.0);
      pitchesHeard.insert(sound.hertz);
    }
    // Each tone follows a whole row: the cursor has just moved to column 1 of the next one.
    EXPECT_EQ(speaker.cursorRows, (std::vector<int>{201, 301, 401, 501, 601, 701, 801}));
  }
  EXPECT_EQ(pitchesHeard, allowed);
}

// Fractions in a fixed cycle, each the middle of the sixteenth that gives one colour.
struct ScriptedRandom : Random {
  explicit ScriptedRandom(std::vector<int> colours) : cycle(std::move(colours)) {}
  double Fraction() override { return (cycle[drawn++ % cycle.size()] + 0.5) / 16; }
  std::vector<int> cycle;
  size_t drawn = 0;
};

TEST_F(TitleTest, EveryCodeTakesTheNextColourThatIsNotTheBackground) {
  Start(0);
  // The page is blue (1): those draws are skipped, so the codes take 4, 14, 9, 4, 14, ...
  ScriptedRandom scripted({1, 4, 1, 1, 14, 9});
  console.screen.Locate(1, 1);
  DrawTitle(console, scripted, state, true);

  const int cycle[] = {4, 14, 9};
  for (int row = 1; row <= kLogoRows; ++row)
    for (int column = 1; column <= kLogoColumns; ++column) {
      const Cell& cell = console.screen.At(row, column);
      if (cell.ch == ' ') continue;
      const int code = (row - 1) * (kLogoColumns + 1) + column - 1;
      EXPECT_EQ(cell.attr, MakeAttribute(cycle[code % 3], 1)) << "row " << row << " col " << column;
    }
  // A row's tone takes the colour drawn for its end code: row 1 ends on code 78, so 4.
  const std::vector<testing::Sound> tones = {{600, 2},  {1100, 2}, {850, 2}, {600, 2},
                                             {1100, 2}, {850, 2},  {600, 2}};
  EXPECT_EQ(speaker.sounds, tones);
  // One draw a code, plus one for each background colour passed over: of the 554 codes, 552
  // took 184 rounds of the six draws, the last two 1, 4 and 1, 1, 14.
  EXPECT_EQ(scripted.drawn, 184u * 6 + 5);
}

TEST_F(TitleTest, BothDrawingsPutTheSameTextLinesInTheSamePlaces) {
  struct Line {
    int row, column;
    std::string text;
  };
  const Line lines[] = {
      {9, 1, "       A PROGRAM TO PLAN YOUR DIET - INCLUDES A LARGE DATABASE OF FOODS"},
      {11, 20, "VERSION 2.00"},
      {25, 1, "                             PLEASE WAIT  A MOMENT"},
  };
  auto expectText = [&](const char* drawing) {
    for (int row = kLogoRows + 1; row <= 25; ++row) {
      std::string want(80, ' ');
      for (const Line& line : lines)
        if (line.row == row) want.replace(line.column - 1, line.text.size(), line.text);
      EXPECT_EQ(console.screen.RowText(row), want) << drawing << " drawing, row " << row;
      EXPECT_EQ(console.screen.RowAttrs(row), std::string(80, '\x17'))
          << drawing << " drawing, row " << row << ": light grey on blue";
    }
    EXPECT_EQ(state.logoPosition, LogoTable().size()) << "read position after the end code";
  };
  Start(7);
  Draw(false);
  expectText("first");
  std::vector<std::string> logoChars;
  for (int row = 1; row <= kLogoRows; ++row) logoChars.push_back(console.screen.RowText(row));
  Redraw();
  expectText("second");
  for (int row = 1; row <= kLogoRows; ++row)
    EXPECT_EQ(console.screen.RowText(row), logoChars[row - 1]) << "the logo moved, row " << row;
}

TEST_F(TitleTest, ADrawingThatWasNotRewoundDrawsOnlyTheText) {
  Start(11);
  Draw(false);
  const Screen before = console.screen;
  Draw(true);
  EXPECT_TRUE(speaker.sounds.empty());
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(console.screen.RowText(row), before.RowText(row)) << "row " << row;
    EXPECT_EQ(console.screen.RowAttrs(row), before.RowAttrs(row)) << "row " << row;
  }
}

TEST_F(TitleTest, MatchesTheGoldenTitleScreen) {
  Start(1986);
  Draw(false);
  Redraw();
  EXPECT_EQ(testing::CompareGolden(console.screen, "title"), "");
}

}  // namespace
}  // namespace nutrimap
