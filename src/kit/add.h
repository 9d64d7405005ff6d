// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit add: one food of the shipped USDA table into a food file, found by its words.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kAdd;
}  // namespace nutrimap::kit
