// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The help page of F1: one full screen explaining the two selection screens and the function
// keys of the screen in use. It draws the page, waits for any key or click and leaves the page on
// the screen; the screen that asked for it draws itself again afterwards.
#pragma once

#include <span>
#include <string_view>

namespace nutrimap {

class Console;

enum class HelpTopic { FoodFile, DietFile };

enum class HelpColours { Heading, Normal, Prompt };

// One piece of text of a page, written at (row, column). Pieces on one row follow each
// other without a gap.
struct HelpEntry {
  int row;
  int column;
  HelpColours colours;
  std::string_view text;
};

// The page of a topic, in the order it is written.
std::span<const HelpEntry> HelpPage(HelpTopic topic);

// Clears the screen, writes the page, waits for a key (any key, which is then dropped) or a
// click, and
// returns in the normal colours.
void ShowHelpPage(Console& console, HelpTopic topic);

}  // namespace nutrimap
