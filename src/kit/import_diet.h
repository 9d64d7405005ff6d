// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit import-diet: a diet file from a spreadsheet's quantity,description lines.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {

extern const Command kImportDiet;

}  // namespace nutrimap::kit
