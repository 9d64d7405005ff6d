// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "info/leave_program.h"

#include <string>

#include "diet/diet_list.h"
#include "diet/diet_screen.h"
#include "food/food_heading.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// The framed caution must end by column 79 of row 24, so a long name is cut to fit.
constexpr size_t kLongestNameShown = 13;

std::string CautionText(const DietState& diet) {
  if (diet.DietName < "1") return "CAUTION YOU HAVE NOT SAVED THE UN-NAMED DIETFILE";
  return "CAUTION YOU HAVE NOT SAVED THE DIETFILE NAMED: " +
         diet.DietName.substr(0, kLongestNameShown);
}

}  // namespace

LeaveOutcome LeaveProgram(Console& console, const DietState& diet) {
  console.UseNormal();
  if (diet.DietModified) {
    ShowFramedMessage(console, 24, 12, CautionText(diet));
    Alert(console);
  }
  ClearRow23(console);
  console.EmptyKeyboard();
  // Of the key bar only the F10 cell stays while the question is asked.
  console.UseNormal();
  console.WriteAt(25, 1, std::string(72, ' '));
  console.UsePrompt();
  console.WriteAt(23, 23, " EXIT THIS PROGRAM TO DOS ? (Y/N) ");
  std::string answer = "Y";
  AskYesNo(console, 23, 57, answer);
  ClearRow23(console);
  ClearRow24(console);
  // Both bars are drawn so that row 25 ends up as the FOODFILE one whichever screen asked.
  DrawDietKeyBar(console);
  DrawFoodKeyBar(console);
  if (answer != "Y") return LeaveOutcome::Stay;
  console.UseNormal();
  console.screen.Clear();
  return LeaveOutcome::Leave;
}

}  // namespace nutrimap
