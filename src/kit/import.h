// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit import: a food file built from foods kept elsewhere.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {
extern const Command kImport;
}  // namespace nutrimap::kit
