// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F10 and Ctrl+C on either selection screen: the exit question, then either the top of the
// screen it was asked on or the program's end.
#pragma once

#include "app/resume.h"

namespace nutrimap {

struct Program;

// Ends the program (ProgramEnd, status 0) when the user leaves.
Resume LeaveOrResume(Program& program);

}  // namespace nutrimap
