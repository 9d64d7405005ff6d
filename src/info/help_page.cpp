// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "info/help_page.h"

#include <array>

#include "ui/console.h"

namespace nutrimap {
namespace {

using enum HelpColours;

// The lines both pages share.
constexpr std::string_view kTitle = "                          HELP PAGE";
// Adjacent literals are joined into one string at compile time, so this is a single 76-character
// row; a space lost at the join would run two words together.
constexpr std::string_view kTwoScreens =
    "The NUTRIMAP program uses two selection screens, "
    "the FOODFILE screen and the";
constexpr std::string_view kFlip =
    "DIETFILE screen. Use the F4 function key to 'flip' between screens.";
// Text that another piece follows keeps its trailing space, because the next piece starts at a
// fixed column. This one is 35 characters long from column 1, so both pages continue at column 36;
// changing its length means moving those entries too.
constexpr std::string_view kInUse = "The screen currently in use is the ";
constexpr std::string_view kOtherFunctions =
    "Other functions are available using the function keys as detailed below.";
constexpr std::string_view kHelpKey = "F1 HELP    : displays this help page.";
constexpr std::string_view kDeleteKey = "F3 DELFOOD : ";
// Sits between two page-specific pieces: "F4 DIETFIL" fills columns 1-10, these 14 characters fill
// 11-24, and the screen's name starts at 25. The other page's "F4 FOODFIL" has the same length,
// which lets both share this text.
constexpr std::string_view kChangesTo = " : changes to ";
constexpr std::string_view kPrintKey = "F5 PRINT   : outputs to printer the ";
constexpr std::string_view kExitKey =
    "F10 EXIT   : exits to DOS, warns if modified files not saved.";
constexpr std::string_view kBeforePrompt = "                       ";
constexpr std::string_view kPrompt = " PRESS SPACE-BAR TO CONTINUE ";

// The array size must follow the number of entries: too small a number does not compile, while too
// large a one adds blank entries at row 0, column 0, which ShowHelpPage would still write. The
// outer braces belong to std::array, the inner ones to the array it holds.
constexpr std::array<HelpEntry, 25> kFoodFilePage = {{
    {1, 1, Heading, kTitle},
    {1, 36, Heading, " FOODFILE SCREEN                             "},
    {4, 1, Normal, kTwoScreens},
    {5, 1, Normal, kFlip},
    {7, 1, Normal, kInUse},
    {7, 36, Normal, "FOODFILE screen, this screen shows a list of"},
    {8, 1, Normal, "foods from which a selection is made to enter into the DIETFILE screen."},
    {9, 1, Normal, "First select the required food by moving the highlighted bar up and down the"},
    {10, 1, Normal,
     "list of foods using the arrow keys, Pg Up/Pg Dn, Home, End, SPACE-BAR or mouse."},
    {11, 1, Normal, "Next press ENTER, this will move the food description to the DIETFILE screen"},
    {12, 1, Normal, "to enable the food quantity to be entered."},
    {14, 1, Normal, kOtherFunctions},
    {16, 1, Normal, kHelpKey},
    {17, 1, Normal, "F2 ADDFOOD : adds a food to the FOODFILE."},
    {18, 1, Normal, kDeleteKey},
    {18, 14, Normal, "deletes the highlighted food from the FOODFILE."},
    {19, 1, Normal, "F4 DIETFIL"},
    {19, 11, Normal, kChangesTo},
    {19, 25, Normal, "DIETFILE screen."},
    {20, 1, Normal, kPrintKey},
    {20, 37, Normal, "full list of the foods in the FOODFILE."},
    {21, 1, Normal, "F9 SEARCH  : searches the FOODFILE for a specified food."},
    {22, 1, Normal, kExitKey},
    {24, 1, Normal, kBeforePrompt},
    {24, 24, Prompt, kPrompt},
}};

// The key list starts at row 13 here, against 16 on the other page, because this screen has more
// keys to explain and both pages keep F10 on row 22 and the prompt on row 24. The text of row 8 is
// already 80 characters long and fills its row.
constexpr std::array<HelpEntry, 25> kDietFilePage = {{
    {1, 1, Heading, kTitle},
    {1, 36, Heading, " DIETFILE SCREEN                             "},
    {4, 1, Normal, kTwoScreens},
    {5, 1, Normal, kFlip},
    {7, 1, Normal, kInUse},
    {7, 36, Normal, "DIETFILE screen, this screen shows a list of"},
    {8, 1, Normal,
     "the foods for the diet being created. Foods are entered from the FOODFILE screen"},
    {9, 1, Normal, "then the quantity (in portions) entered in this screen."},
    {11, 1, Normal, kOtherFunctions},
    {13, 1, Normal, kHelpKey},
    {14, 1, Normal, "F2 DIR     : shows a DIRectory of all the DIETFILES saved to disc using F6."},
    {15, 1, Normal, kDeleteKey},
    {15, 14, Normal, "enables deletion of a food item in the DIETFILE."},
    {16, 1, Normal, "F4 FOODFIL"},
    {16, 11, Normal, kChangesTo},
    {16, 25, Normal, "FOODFILE screen."},
    {17, 1, Normal, kPrintKey},
    {17, 37, Normal, "DIETFILE shown on screen."},
    {18, 1, Normal, "F6 SAVEFIL : saves the  DIETFILE to disc."},
    {19, 1, Normal, "F7 LOADFIL : loads a previously saved DIETFILE into memory from disc."},
    {20, 1, Normal, "F8 NAME    : enter the name of the DIETFILE for saving or printing."},
    {21, 1, Normal, "F9 NEWDIET : delete the DIETFILE in memory ready to start anew."},
    {22, 1, Normal, kExitKey},
    {24, 1, Normal, kBeforePrompt},
    {24, 24, Prompt, kPrompt},
}};

// The colours chosen stay in force on the console until the next change. The switch has no
// default, so a colour added to HelpColours without a case here would leave the previous entry's
// colours in use.
void UseColours(Console& console, HelpColours colours) {
  switch (colours) {
    case Heading:
      console.UseHeading();
      break;
    case Normal:
      console.UseNormal();
      break;
    case Prompt:
      console.UsePrompt();
      break;
  }
}

}  // namespace

// The span refers to a constant array with static storage, so the caller may keep it and owns
// nothing. A topic other than FoodFile gets the diet page, including one added to the enum later.
std::span<const HelpEntry> HelpPage(HelpTopic topic) {
  if (topic == HelpTopic::FoodFile) return kFoodFilePage;
  return kDietFilePage;
}

// Normal colours are chosen before clearing so that the blank screen takes them rather than
// whatever the calling screen used last.
void ShowHelpPage(Console& console, HelpTopic topic) {
  console.UseNormal();
  console.screen.Clear();
  // WriteAt is given no colours, so they are set for each entry just before its text is written.
  for (const HelpEntry& entry : HelpPage(topic)) {
    UseColours(console, entry.colours);
    console.WriteAt(entry.row, entry.column, entry.text);
  }
  console.WaitKeyOrPress();
  // The last entry written is the prompt, so without this the caller would go on drawing in the
  // prompt colours.
  console.UseNormal();
}

}  // namespace nutrimap
