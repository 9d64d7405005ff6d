#include "app/food_screen.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "food/food_list.h"
#include "info/leave_program.h"

namespace nutrimap {
namespace {

using Handler = Resume (*)(Program&);

Resume Home(Program& p) {
  ListHome(p.list);
  return Resume::FoodLoopTop;
}
Resume End(Program& p) {
  ListEnd(p.food, p.list);
  return Resume::FoodLoopTop;
}
Resume PageUp(Program& p) {
  ListPageUp(p.list);
  return Resume::FoodLoopTop;
}
Resume PageDown(Program& p) {
  ListPageDown(p.food, p.list);
  return Resume::FoodLoopTop;
}
Resume Up(Program& p) {
  ListUp(p.console, p.food, p.list);
  return Resume::FoodLoopTop;
}
Resume Down(Program& p) {
  ListDown(p.console, p.food, p.list);
  return Resume::FoodLoopTop;
}

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct KeyAction {
  std::string key;
  Handler handler;
};

// The first matching row wins; a key in no row only brings the prompt back. Keys whose
// functions the program does not have yet are left out and so behave the same way.
const std::vector<KeyAction>& KeyTable() {
  static const std::vector<KeyAction> table = {
      {Extended(71), Home},     {Extended(72), Up},   {Extended(73), PageUp},
      {Extended(79), End},      {Extended(80), Down}, {Extended(81), PageDown},
      {Extended(68), LeaveProgram}, {" ", Down},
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
  program.lastKey = console.WaitKey();
  for (const KeyAction& action : KeyTable())
    if (action.key == program.lastKey) return action.handler(program);
  return Resume::FoodPrompt;
}

}  // namespace nutrimap
