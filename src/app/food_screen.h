// The FOODFILE screen's loop and its key table. The loop has two entries: its top, which
// empties the keyboard and redraws the list when its top record changed, and its prompt.
#pragma once

#include "app/resume.h"

namespace nutrimap {

struct Program;

Resume FoodScreenTop(Program& program);
Resume FoodScreenPrompt(Program& program);

}  // namespace nutrimap
