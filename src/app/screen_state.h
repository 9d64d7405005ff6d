// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Which of the two selection screens is current. Handlers keep the value of the screen that
// started them, so the help page and the exit question know where to go back to.
#pragma once

namespace nutrimap {

enum class ScreenState {
  Main,      // the FOODFILE screen
  DietFile,  // the DIETFILE screen
};

}  // namespace nutrimap
