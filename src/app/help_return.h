// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F1 on a selection screen: the help page of the screen in use, then that screen drawn again
// from a cleared screen.
#pragma once

#include "app/resume.h"

namespace nutrimap {

struct Program;

Resume ShowHelpAndReturn(Program& program);

}  // namespace nutrimap
