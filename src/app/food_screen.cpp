// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "app/food_screen.h"

#include <string>
#include <vector>

#include "app/help_return.h"
#include "app/key_table.h"
#include "app/leaving.h"
#include "app/program.h"
#include "base/key_names.h"
#include "diet/diet_add.h"
#include "food/food_add.h"
#include "food/food_delete.h"
#include "food/food_list.h"
#include "food/food_printout.h"
#include "food/food_search.h"

namespace nutrimap {
namespace {

// The movement keys go back to the top of the loop, which redraws a scrolled list.
template <ListMove move>
Resume Browse(Program& p) {
  move(p.console, p.food, p.list);
  return Resume::FoodLoopTop;
}

// F4: the DIETFILE screen on a cleared screen.
Resume ToDietFile(Program& p) {
  p.console.UseNormal();
  p.console.screen.Clear();
  return Resume::DietScreen;
}

// Enter: the highlighted food onto the diet; the list is drawn again, so only the prompt.
Resume AddToDiet(Program& p) {
  AddFoodToDiet(p.console, p.diet, p.food, p.list);
  return Resume::FoodPrompt;
}

// Adding, deleting and searching foods come back to the top of the loop, whatever they did.
template <auto maintain>
Resume Maintain(Program& p) {
  maintain(p.console, p.food, p.list);
  return Resume::FoodLoopTop;
}

Resume PrintFoods(Program& p) {
  PrintFoodList(p.console, p.food, p.platform.printer, p.platform.clock);
  return Resume::FoodLoopTop;
}

// Compared with the key text exactly, first row first. Any other key, F6 to F8 among them,
// only writes the prompt again. Ctrl+C leaves as F10 does, for terminals that keep F10.
const std::vector<KeyAction>& KeyTable() {
  // One row a line, so that a new key is a one-line change.
  // clang-format off
  static const std::vector<KeyAction> table = {
      {KeyTextOf(Key::F1), ShowHelpAndReturn},
      {KeyTextOf(Key::F2), Maintain<AddFood>},
      {KeyTextOf(Key::F3), Maintain<DeleteFood>},
      {KeyTextOf(Key::F4), ToDietFile},
      {KeyTextOf(Key::F5), PrintFoods},
      {KeyTextOf(Key::F9), Maintain<SearchFood>},
      {KeyTextOf(Key::Enter), AddToDiet},
      {KeyTextOf(Key::F10), LeaveOrResume},
      {KeyTextOf(Key::CtrlC), LeaveOrResume},
      {KeyTextOf(Key::Home), Browse<ListHome>},
      {KeyTextOf(Key::Up), Browse<ListUp>},
      {KeyTextOf(Key::PgUp), Browse<ListPageUp>},
      {KeyTextOf(Key::End), Browse<ListEnd>},
      {KeyTextOf(Key::Down), Browse<ListDown>},
      {KeyTextOf(Key::PgDn), Browse<ListPageDown>},
      {KeyTextOf(Key::Ins), Maintain<AddFood>},
      {KeyTextOf(Key::Del), Maintain<DeleteFood>},
      {KeyTextOf(Key::Space), Browse<ListDown>},
  };
  // clang-format on
  return table;
}

}  // namespace

Resume FoodScreenTop(Program& program) {
  program.screenState = ScreenState::Main;
  program.console.EmptyKeyboard();
  RedrawFoodList(program.console, program.food, program.list);
  return FoodScreenPrompt(program);
}

Resume FoodScreenPrompt(Program& program) {
  Console& console = program.console;
  console.UsePrompt();
  console.WriteAt(23, 9, " SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN ");
  // The hidden cursor rests on the bar, where a screen reader should look.
  console.screen.RestCursorAt(program.list.HighlightRow + 1, 1);
  const KeyOrClick input = console.WaitKeyOrClick();
  if (input.clickedRow != 0) {
    // A click on a list row moves the bar there; the second of a double click on it then
    // does what Enter does. That second click may already wait when the first is taken
    // (both sent at once, or read late): the top of the loop would empty it away, so it is
    // looked for here.
    ListToRow(console, program.food, program.list, input.clickedRow - 1);
    bool doubleClick = input.doubleClick;
    if (!doubleClick)
      if (const auto next = console.PollKeyOrClick())
        doubleClick = next->clickedRow == input.clickedRow && next->doubleClick;
    return doubleClick ? AddToDiet(program) : Resume::FoodLoopTop;
  }
  if (const Handler handler = HandlerFor(KeyTable(), input.key)) return handler(program);
  return Resume::FoodPrompt;
}

}  // namespace nutrimap
