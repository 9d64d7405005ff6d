// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F10 (or Ctrl+C) on either selection screen: a caution when the diet holds changes that were
// never saved, then the question whether to leave. Saves nothing; the caller decides what a
// "stay" or a "leave" means for the screens.
#pragma once

namespace nutrimap {

class Console;
struct DietState;

enum class LeaveOutcome {
  Stay,   // rows 23 and 24 cleared, the FOODFILE key bar on row 25
  Leave,  // the whole screen cleared in the normal colours, ready for the program to end
};

LeaveOutcome LeaveProgram(Console& console, const DietState& diet);

}  // namespace nutrimap
