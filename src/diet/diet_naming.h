// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F8 on the DIETFILE screen, and where loading and starting a new diet go on to: the diet's
// name typed into a field over the right end of the heading, stored in capitals without
// leading or trailing spaces.
#pragma once

#include <string_view>

namespace nutrimap {

class Console;
struct DietState;

// A trimmed, upper-cased name is kept when it does not sort below "1" and holds no "/" or
// "\": the name becomes a file name in the program's folder and must stay there.
bool IsValidDietName(std::string_view name);

// Asks until a valid name is given or the field is emptied (the name then stays as it was).
// Leaves the heading and key bar drawn again; the caller enters the DIETFILE screen.
void NameDiet(Console& console, DietState& diet);

}  // namespace nutrimap
