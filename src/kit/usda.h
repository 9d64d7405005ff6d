// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit usda [OUT]: a food file made from the whole USDA table the program ships
// (SR28, in the compact form installed beside the bundled NUTRDB), with the options of
// import --from sr.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {

extern const Command kUsda;

}  // namespace nutrimap::kit
