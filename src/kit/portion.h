// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit portion: a food again for another weight, or a whole food file at one weight.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kPortion;
}  // namespace nutrimap::kit
