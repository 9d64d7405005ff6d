// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "app/run.h"

#include <exception>
#include <memory>
#include <new>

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

// An error no handler expected: the screen stays as it stood, so the user sees where the
// program was, and the reason goes to the shell.
void FailedAfterStartUp(RunResult& result, const char* reason) {
  result.status = 1;
  result.keepScreen = true;
  result.reason = reason;
}

}  // namespace

RunResult RunNutrimap(Platform& platform, const std::filesystem::path& folder,
                      const Preferences& preferences) {
  auto program = std::make_unique<Program>(platform, folder);
  program->noColour = preferences.noColour;
  RunResult result;
  try {
    StartUp(*program);
    RunScreens(*program);
  } catch (const ProgramEnd& end) {
    result.status = end.status;
    result.keepScreen = end.keepScreen;
    result.reason = end.reason;
  } catch (const std::bad_alloc&) {
    FailedAfterStartUp(result, "out of memory");
  } catch (const std::exception& error) {
    FailedAfterStartUp(result, error.what());
  }
  result.screen = program->console.screen;
  // Without an alternate screen what the terminal last showed stays after the end, so it
  // must be the final screen (the cleared one after F10), not the question before it.
  program->console.Show();
  return result;
}

}  // namespace nutrimap
