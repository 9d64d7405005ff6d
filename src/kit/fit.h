// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit fit: whole-number quantities for a diet's lines that meet its goals.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {

extern const Command kFit;

}  // namespace nutrimap::kit
