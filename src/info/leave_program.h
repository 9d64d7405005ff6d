// F10 on either screen: warns of a diet changed since it was last saved, asks whether to
// leave, and either ends the program or goes back to the screen it came from.
#pragma once

#include "app/resume.h"

namespace nutrimap {

struct Program;

Resume LeaveProgram(Program& program);

}  // namespace nutrimap
