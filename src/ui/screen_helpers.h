// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Pieces of screen that more than one screen draws alike: a bar of ten labelled function keys
// on row 25 and its thinning to the one key at work, and blanking the message rows 22 to 24.
#pragma once

#include <array>
#include <string_view>

namespace nutrimap {

class Console;

// Ten labels of a key bar, F1 to F10: seven characters each, six for the last.
using KeyBarLabels = std::array<std::string_view, 10>;

// Row 25: each key's digit in the reverse pair, then its label in the key-label colours,
// columns 1 to 79. Leaves the cursor at row 1, column 1, in the key-label colours.
void DrawKeyBar(Console& console, const KeyBarLabels& labels);

// Blanks the bar but for key Fk's cell (columns 8k-7 to 8k), so it shows what is running.
void KeepKeyCell(Console& console, int k);

void ClearRow22(Console& console);
void ClearRow23(Console& console);
// 79 spaces: column 80 of row 24 is never written, so the screen never scrolls.
void ClearRow24(Console& console);

}  // namespace nutrimap
