// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Numbers live as text in fixed columns (a food's values, a quantity, the totals), and this
// puts any such text in the single shape they are kept and shown in: pushed to the right of
// its field, ".5" rather than "0.5", "2.5" rather than "2.50", and a bare "0" when nothing
// is left. The text is reshaped, never read as a number, so no digit is ever rounded away.
#pragma once

#include <string>

namespace nutrimap {

void NormaliseNumberText(std::string& text, int width);

// The same, as a value.
inline std::string NormalisedNumberText(std::string text, int width) {
  NormaliseNumberText(text, width);
  return text;
}

}  // namespace nutrimap
