// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "app/leaving.h"

#include "app/program.h"
#include "info/leave_program.h"
#include "ui/program_end.h"

namespace nutrimap {

Resume LeaveOrResume(Program& program) {
  if (LeaveProgram(program.console, program.diet) == LeaveOutcome::Leave) throw ProgramEnd{};
  return TopOf(program.screenState);
}

}  // namespace nutrimap
