// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit rank: the foods richest or poorest in a nutrient of the nutrient table.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kRank;
}  // namespace nutrimap::kit
