// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The DIETFILE screen's loop and its key table: every entry draws the whole screen, waits
// for one key and runs its function; each function ends by entering the screen again,
// except F4 (back to the FOODFILE screen) and a confirmed exit.
#pragma once

#include "app/resume.h"

namespace nutrimap {

struct Program;

Resume EnterDietScreen(Program& program);

}  // namespace nutrimap
