// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_file_endings.h"

#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "ui/console.h"
#include "ui/program_end.h"

namespace nutrimap {

void FoodFileFailure(Console& console, const FoodFile& file, const std::string& reason) {
  console.screen.Clear();
  console.WriteAt(1, 1, "CANT FIND CORRECT DIETFILE");
  // Zero bytes of a record read past the end show as blank cells.
  console.screen.NewLine();
  console.screen.Write(file.LastRecord());
  console.SleepSeconds(5);
  throw ProgramEnd{1, true, reason};
}

void VerifyMarkerSum(Console& console, FoodFile& file) {
  if (SumOfCodes(file.ReadFoodRecord(file.EndMarkerRecord)) != MarkerSum)
    HiddenMessageExit(console);
}

void HiddenMessageExit(Console& console) {
  console.UseNormal();
  console.screen.Clear();
  std::string stored(MessageHead.begin(), MessageHead.end());
  stored += MessageJoin;
  stored.append(MessageTail.begin(), MessageTail.end());
  console.screen.Write("        ");
  // Shifted back one character at a time, as it is written: never held readable.
  for (char c : stored) console.screen.Write(std::string(1, static_cast<char>(c - MessageOffset)));
  console.Show();
  throw ProgramEnd{1, true, "the food file's end-of-data marker has been changed"};
}

}  // namespace nutrimap
