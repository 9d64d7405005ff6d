// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "info/title.h"

#include <stdexcept>
#include <string_view>

#include "ui/console.h"
#include "ui/random.h"

namespace nutrimap {
namespace {

// The logo as it looks: '#' a full block, '>' a left half block, ' ' an empty cell. The
// half blocks round off the right-hand corners of the bowls of R and P and the foot of U.
constexpr std::array<std::string_view, kLogoRows> kLogoPicture = {
    "       #     #  #     #  #######  #####>  ###  #     #     #     #####>       ",
    "       ##    #  #     #     #     #    #   #   ##   ##    # #    #    #       ",
    "       # #   #  #     #     #     #    #   #   # # # #   #   #   #    #       ",
    "       #  #  #  #     #     #     #####>   #   #  #  #  #     #  #####>       ",
    "       #   # #  #     #     #     #  #     #   #     #  #######  #            ",
    "       #    ##  #     #     #     #   #    #   #     #  #     #  #            ",
    "       #     #  ######>     #     #    #  ###  #     #  #     #  #            ",
};

constexpr uint8_t LogoCode(char cell) {
  switch (cell) {
    case ' ':
      return kLogoEmpty;
    case '#':
      return kLogoFull;
    case '>':
      return kLogoHalf;
    default:
      throw std::logic_error("unknown cell in the logo picture");
  }
}

// Runs at compile time: a row of the wrong width or a stray character stops the build.
constexpr std::array<uint8_t, kLogoCodeCount> BuildLogoTable() {
  std::array<uint8_t, kLogoCodeCount> codes{};
  size_t at = 0;
  for (std::string_view row : kLogoPicture) {
    if (row.size() != kLogoColumns) throw std::logic_error("logo row of the wrong width");
    for (char cell : row) codes[at++] = LogoCode(cell);
    codes[at++] = kLogoRowEnd;
  }
  codes[at] = kLogoEnd;
  return codes;
}

constexpr std::array<uint8_t, kLogoCodeCount> kLogoTable = BuildLogoTable();

constexpr char kFullBlock = '\xDB';  // character 219
constexpr char kHalfBlock = '\xDD';  // character 221, the left half block

constexpr std::string_view kDescriptionLine =
    "       A PROGRAM TO PLAN YOUR DIET - INCLUDES A LARGE DATABASE OF FOODS";
constexpr std::string_view kVersionLine = "VERSION 2.00";
constexpr std::string_view kWaitLine = "                             PLEASE WAIT  A MOMENT";
static_assert(kDescriptionLine.size() == 71 && kWaitLine.size() == 50);

// A colour 0-15 that is never the background, so no block of the logo is invisible.
int LogoColour(Random& random, int background) {
  int colour = 0;
  do {
    colour = static_cast<int>(random.Fraction() * 16);
  } while (colour == background);
  return colour;
}

void WriteTitleText(Console& console) {
  console.UseNormal();
  console.WriteAt(9, 1, kDescriptionLine);
  console.WriteAt(11, 20, kVersionLine);
  console.WriteAt(25, 1, kWaitLine);
}

}  // namespace

const std::array<uint8_t, kLogoCodeCount>& LogoTable() {
  return kLogoTable;
}

void DrawTitle(Console& console, Random& random, TitleState& state, bool tones) {
  Screen& screen = console.screen;
  const int background = console.colours.NormalBg;
  int colour = 0;
  bool rowFinished = false;
  for (;;) {
    // The tone's pitch is the colour drawn for the row's end code, one draw ago.
    if (tones && rowFinished) console.Tone(400 + 50 * colour, 2);

    // Past the table's end reads as its end: a drawing that was not rewound draws no logo.
    uint8_t code = kLogoEnd;
    if (state.logoPosition < kLogoTable.size()) code = kLogoTable[state.logoPosition++];

    // A colour is drawn for every code, even one that shows none: a row end's colour sets the
    // pitch of the tone that follows it.
    colour = LogoColour(random, background);
    rowFinished = code == kLogoRowEnd;

    switch (code) {
      case kLogoRowEnd:
        screen.NewLine();
        console.UseNormal();
        break;
      case kLogoEmpty:
        console.UseNormal();
        screen.Write(" ");
        break;
      case kLogoHalf:
        screen.SetColours(colour, background);
        screen.Write(std::string_view(&kHalfBlock, 1));
        break;
      case kLogoFull:
        screen.SetColours(colour, background);
        screen.Write(std::string_view(&kFullBlock, 1));
        break;
      default:
        // The text lines keep their rows whatever the cursor was when the logo began.
        WriteTitleText(console);
        return;
    }
  }
}

}  // namespace nutrimap
