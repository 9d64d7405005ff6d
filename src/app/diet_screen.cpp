// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "app/diet_screen.h"

#include <string>
#include <vector>

#include "app/help_return.h"
#include "app/key_table.h"
#include "app/leaving.h"
#include "app/program.h"
#include "base/key_names.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_maintenance.h"
#include "diet/diet_naming.h"
#include "diet/diet_printout.h"
#include "diet/diet_save_load.h"
#include "diet/diet_screen.h"
#include "food/food_heading.h"
#include "food/food_list.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// A key with no function here: one beep, the keys typed meanwhile thrown away, and the
// screen drawn again.
Resume Refuse(Program& p) {
  p.console.Beep();
  p.console.EmptyKeyboard();
  return Resume::DietScreen;
}

Resume Directory(Program& p) {
  ShowDietDirectory(p.console, p.folder);
  return Resume::DietScreen;
}

Resume DeleteLine(Program& p) {
  DeleteDietLine(p.console, p.diet);
  return Resume::DietScreen;
}

// The FOODFILE screen comes back over this one; rows 22 to 24 keep the diet's totals.
Resume BackToFoodFile(Program& p) {
  ForceRedrawFoodList(p.console, p.food, p.list);
  DrawFoodHeading(p.console);
  DrawFoodKeyBar(p.console);
  return Resume::FoodLoopTop;
}

// An empty diet is reported instead of printed.
Resume Print(Program& p) {
  KeepKeyCell(p.console, 5);
  if (DietIsEmpty(p.diet))
    ReportEmptyDiet(p.console);
  else
    PrintDiet(p.console, p.platform.printer, p.platform.clock.Today(), p.diet, p.diet.TotalsText);
  return Resume::DietScreen;
}

Resume Save(Program& p) {
  SaveDiet(p.console, p.diet, p.food, p.folder, p.platform.files);
  return Resume::DietScreen;
}

Resume Name(Program& p) {
  NameDiet(p.console, p.diet);
  return Resume::DietScreen;
}

Resume Load(Program& p) {
  if (LoadDiet(p.console, p.diet, p.food, p.folder) == LoadOutcome::NameDiet) return Name(p);
  return Resume::DietScreen;
}

Resume NewDiet(Program& p) {
  if (StartNewDiet(p.console, p.diet) == NewDietOutcome::Started) return Name(p);
  return Resume::DietScreen;
}

// Keys are compared as they come; any key in no row is refused.
const std::vector<KeyAction>& KeyTable() {
  static const std::vector<KeyAction> table = {
      {KeyTextOf(Key::F1), ShowHelpAndReturn},
      {KeyTextOf(Key::F2), Directory},
      {KeyTextOf(Key::F3), DeleteLine},
      {KeyTextOf(Key::F4), BackToFoodFile},
      {KeyTextOf(Key::F5), Print},
      {KeyTextOf(Key::F6), Save},
      {KeyTextOf(Key::F7), Load},
      {KeyTextOf(Key::F8), Name},
      {KeyTextOf(Key::F9), NewDiet},
      {KeyTextOf(Key::F10), LeaveOrResume},
      {KeyTextOf(Key::CtrlC), LeaveOrResume},
  };
  return table;
}

}  // namespace

Resume EnterDietScreen(Program& program) {
  program.screenState = ScreenState::DietFile;
  RedrawDietScreen(program.console, program.diet);
  const std::string lastKey = program.console.WaitKey();
  if (const Handler handler = HandlerFor(KeyTable(), lastKey)) return handler(program);
  return Refuse(program);
}

}  // namespace nutrimap
