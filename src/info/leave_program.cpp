#include "info/leave_program.h"

#include <string>

#include "app/program.h"
#include "diet/diet_messages.h"
#include "diet/diet_screen.h"
#include "ui/edit_field.h"
#include "ui/program_end.h"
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

Resume LeaveProgram(Program& program) {
  Console& console = program.console;
  console.UseNormal();
  if (program.diet.DietModified) {
    ShowFramedMessage(console, 24, 12, CautionText(program.diet));
    Alert(console);
  }
  ClearRow23(console);
  console.EmptyKeyboard();
  console.UseNormal();
  console.WriteAt(25, 1, std::string(72, ' '));
  console.UsePrompt();
  console.WriteAt(23, 23, " EXIT THIS PROGRAM TO DOS ? (Y/N) ");
  std::string answer = "Y";
  AskYesNo(console, 23, 57, answer);
  ClearRow23(console);
  ClearRow24(console);
  DrawDietKeyBar(console);
  DrawFoodKeyBar(console);
  if (answer != "Y" && answer != "y") return Resume::FoodLoopTop;
  console.UseNormal();
  console.screen.Clear();
  throw ProgramEnd{0, false, {}};
}

}  // namespace nutrimap
