// The DIETFILE screen's drawing pieces that other screens use too.
#pragma once

namespace nutrimap {

class Console;

// Clears row 23, then draws the DIETFILE key bar on row 25; the cursor goes to row 1.
void DrawDietKeyBar(Console& console);

}  // namespace nutrimap
