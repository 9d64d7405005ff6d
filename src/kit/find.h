// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit find: the foods whose descriptions hold all the given words.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kFind;
}  // namespace nutrimap::kit
