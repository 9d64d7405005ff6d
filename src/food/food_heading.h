// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The FOODFILE screen's column heading on row 1 and its key bar on row 25, which the screens
// that come back to the food list draw again.
#pragma once

namespace nutrimap {

class Console;

void DrawFoodHeading(Console& console);
void DrawFoodKeyBar(Console& console);

}  // namespace nutrimap
