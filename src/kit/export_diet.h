// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit export-diet: a diet file's lines, their products and its totals as CSV.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kExportDiet;
}  // namespace nutrimap::kit
