// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Where the screen loops resume after a handler. Handlers return one of these to the
// trampoline in run.cpp instead of calling a loop, so the stack stays flat however long the
// session runs.
#pragma once

#include "app/screen_state.h"

namespace nutrimap {

enum class Resume {
  FoodLoopTop,  // top of the FOODFILE loop: redraw what changed, prompt, wait
  FoodPrompt,   // the FOODFILE prompt only
  DietScreen,   // the whole DIETFILE screen drawn again, then its key loop
};

// The top of each selection screen's loop, where the help page and a "no" to the exit
// question go back to.
struct ScreenTop {
  ScreenState screen;
  Resume top;
};
inline constexpr ScreenTop kScreenTops[] = {
    {ScreenState::Main, Resume::FoodLoopTop},
    {ScreenState::DietFile, Resume::DietScreen},
};

// The FOODFILE screen for a screen not in the table: nothing sets ScreenState to a screen
// whose loop the program lacks.
constexpr Resume TopOf(ScreenState screen) {
  for (const ScreenTop& row : kScreenTops)
    if (row.screen == screen) return row.top;
  return Resume::FoodLoopTop;
}

}  // namespace nutrimap
