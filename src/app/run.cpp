#include "app/run.h"

#include <filesystem>
#include <memory>

#include "app/diet_screen.h"
#include "app/food_screen.h"
#include "app/program.h"
#include "app/start_up.h"
#include "ui/program_end.h"

namespace nutrimap {
namespace {

// The trampoline: every handler says where the loops resume, and only this loop runs them.
[[noreturn]] void RunScreens(Program& program) {
  Resume at = Resume::FoodLoopTop;
  for (;;) {
    switch (at) {
      case Resume::FoodLoopTop:
        at = FoodScreenTop(program);
        break;
      case Resume::FoodPrompt:
        at = FoodScreenPrompt(program);
        break;
      case Resume::DietScreen:
        at = EnterDietScreen(program);
        break;
    }
  }
}

}  // namespace

RunResult RunNutrimap(Platform& platform, const std::string& foodFilePath) {
  auto program = std::make_unique<Program>(platform);
  // Diets are kept beside the food file: the current folder when it is named alone.
  program->folder = std::filesystem::path(foodFilePath).parent_path();
  if (program->folder.empty()) program->folder = ".";
  RunResult result;
  try {
    StartUp(*program, foodFilePath);
    RunScreens(*program);
  } catch (const ProgramEnd& end) {
    result.status = end.status;
    result.keepScreen = end.keepScreen;
    result.reason = end.reason;
  }
  result.screen = program->console.screen;
  return result;
}

}  // namespace nutrimap
