// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit check: what a food file holds that NUTRIMAP would trip on, as warnings.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kCheck;
}  // namespace nutrimap::kit
