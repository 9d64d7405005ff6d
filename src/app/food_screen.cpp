#include "app/food_screen.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/help_return.h"
#include "app/program.h"
#include "food/food_list.h"
#include "info/leave_program.h"
#include "ui/key_code.h"
#include "ui/key_names.h"

namespace nutrimap {
namespace {

using Handler = Resume (*)(Program&);

// The movement keys go back to the top of the loop, which redraws a scrolled list.
template <ListMove move>
Resume Browse(Program& p) {
  move(p.console, p.food, p.list);
  return Resume::FoodLoopTop;
}

struct KeyAction {
  std::string key;
  Handler handler;
};

// The first matching row wins; a key in no row only brings the prompt back. Keys whose
// functions the program does not have yet are left out and so behave the same way.
const std::vector<KeyAction>& KeyTable() {
  static const std::vector<KeyAction> table = {
      {KeyTextOf(Key::F1), ShowHelpAndReturn},
      {ExtendedKeyText(68), LeaveProgram},
      {ExtendedKeyText(71), Browse<ListHome>},
      {ExtendedKeyText(72), Browse<ListUp>},
      {ExtendedKeyText(73), Browse<ListPageUp>},
      {ExtendedKeyText(79), Browse<ListEnd>},
      {ExtendedKeyText(80), Browse<ListDown>},
      {ExtendedKeyText(81), Browse<ListPageDown>},
      {" ", Browse<ListDown>},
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
  for (const KeyAction& action : KeyTable())
    if (action.key == lastKey) return action.handler(program);
  return Resume::FoodPrompt;
}

}  // namespace nutrimap
