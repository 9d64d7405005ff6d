#include "app/run.h"

#include <memory>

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
    }
  }
}

}  // namespace

RunResult RunNutrimap(Platform& platform, const std::filesystem::path& folder) {
  auto program = std::make_unique<Program>(platform, folder);
  RunResult result;
  try {
    StartUp(*program);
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
