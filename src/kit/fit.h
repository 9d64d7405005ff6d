// nutrimap-kit fit: whole-number quantities for a diet's lines that meet its goals.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {

extern const Command kFit;

}  // namespace nutrimap::kit
