// nutrimap-kit check: what a food file holds that NUTRIMAP would trip on, as warnings.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kCheck;
}  // namespace nutrimap::kit
