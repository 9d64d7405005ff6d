// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit recipe: a dish made one food, from a diet file or a CSV of ingredients.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kRecipe;
}  // namespace nutrimap::kit
