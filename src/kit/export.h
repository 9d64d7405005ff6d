// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit export: a food file's foods out as CSV.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kExport;
}  // namespace nutrimap::kit
