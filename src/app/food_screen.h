// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The FOODFILE screen's loop and its key table. The loop is entered at its top, which
// empties the keyboard and draws the list again if it scrolled, or at its prompt alone,
// for handlers that have drawn the screen themselves.
#pragma once

#include "app/resume.h"

namespace nutrimap {

struct Program;

Resume FoodScreenTop(Program& program);
Resume FoodScreenPrompt(Program& program);

}  // namespace nutrimap
