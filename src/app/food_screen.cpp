#include "app/food_screen.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/key_table.h"
#include "app/program.h"
#include "diet/diet_add.h"
#include "food/food_list.h"
#include "info/leave_program.h"
#include "ui/key_code.h"
#include "ui/key_names.h"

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

// The first matching row wins; a key in no row only brings the prompt back. Keys whose
// functions the program does not have yet are left out and so behave the same way.
const std::vector<KeyAction>& KeyTable() {
  static const std::vector<KeyAction> table = {
      {ExtendedKeyText(68), LeaveProgram},
      {ExtendedKeyText(71), Browse<ListHome>},
      {ExtendedKeyText(72), Browse<ListUp>},
      {ExtendedKeyText(73), Browse<ListPageUp>},
      {ExtendedKeyText(79), Browse<ListEnd>},
      {ExtendedKeyText(80), Browse<ListDown>},
      {ExtendedKeyText(81), Browse<ListPageDown>},
      {" ", Browse<ListDown>},
      {KeyTextOf(Key::F4), ToDietFile},
      {KeyTextOf(Key::Enter), AddToDiet},
  };
  return table;
}

}  // namespace

Resume FoodScreenTop(Program& program) {
  program.ScreenState = "MAIN";
  program.console.EmptyKeyboard();
  RedrawFoodList(program.console, program.food, program.list);
  return FoodScreenPrompt(program);
}

Resume FoodScreenPrompt(Program& program) {
  Console& console = program.console;
  console.UsePrompt();
  console.WriteAt(23, 9, " SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN ");
  const std::string lastKey = console.WaitKey();
  if (const Handler handler = HandlerFor(KeyTable(), lastKey)) return handler(program);
  return Resume::FoodPrompt;
}

}  // namespace nutrimap
