// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit shop: the shopping list of a set of diets.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {

extern const Command kShop;

}  // namespace nutrimap::kit
