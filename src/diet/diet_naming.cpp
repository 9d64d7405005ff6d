// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_naming.h"

#include <string>

#include "base/char_sets.h"
#include "base/cp437.h"
#include "base/key_names.h"
#include "base/trim.h"
#include "diet/diet_list.h"
#include "diet/diet_screen.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// One round of the question; empty when the user emptied the field.
std::string AskName(Console& console, const DietState& diet) {
  DrawDietKeyBar(console);
  ClearRow23(console);
  // Of the key bar only the F8 cell stays, less its last column.
  console.UseNormal();
  console.WriteAt(25, 1, std::string(56, ' '));
  console.WriteAt(25, 64, std::string(16, ' '));
  console.UsePrompt();
  console.WriteAt(23, 18, " TYPE IN FOODFILE NAME THEN PRESS RETURN ");
  console.UseHeading();
  console.WriteAt(1, 49, " ENTER FOODFILE NAME: ");
  const std::string allowed = std::string(LetterChars) + std::string(DigitChars);
  return EditField(console, 20, 11, allowed, 1, 70, console.colours.EntryAttr,
                   KeyTextOf(Key::Enter), diet.DietName)
      .text;
}

}  // namespace

bool IsValidDietName(std::string_view name) {
  return !(name < "1") && name.find_first_of("/\\") == std::string_view::npos;
}

void NameDiet(Console& console, DietState& diet) {
  for (;;) {
    const std::string typed = AskName(console, diet);
    if (typed.empty()) break;
    const std::string name(Trimmed(UpperCase437(typed)));
    ClearRow23(console);
    if (IsValidDietName(name)) {
      diet.DietName = name;
      break;
    }
    ShowFramedMessage(console, 22, 23, "INVALID FILE NAME");
    Alert(console);
  }
  DrawDietHeading(console, diet);
  ClearRow23(console);
  DrawDietKeyBar(console);
}

}  // namespace nutrimap
