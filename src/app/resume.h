// Where the screen loops resume after a handler. Handlers return one of these to the
// trampoline in run.cpp instead of calling a loop, so the stack stays flat however long the
// session runs.
#pragma once

namespace nutrimap {

enum class Resume {
  FoodLoopTop,  // top of the FOODFILE loop: redraw what changed, prompt, wait
  FoodPrompt,   // the FOODFILE prompt only
  DietScreen,   // the whole DIETFILE screen drawn again, then its key loop
};

}  // namespace nutrimap
