// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The nine colour settings every screen draws with, as a colour set and a monochrome set,
// chosen once by the colour question at start-up.
#pragma once

namespace nutrimap {

struct ColourScheme {
  int NormalFg, NormalBg;
  int HeadingFg, HeadingBg;
  int KeyLabelFg, KeyLabelBg;
  int PromptFg, PromptBg;
  int EntryAttr;

  static constexpr ColourScheme ColourSet() { return {7, 1, 5, 7, 2, 6, 0, 6, 78}; }
  static constexpr ColourScheme MonochromeSet() { return {7, 0, 9, 0, 10, 0, 0, 7, 112}; }

  // Derived pairs: the highlight bar, key digits and echoes; and the blinking notices.
  int ReverseFg() const { return NormalBg; }
  int ReverseBg() const { return NormalFg; }
  int WarningFg() const { return NormalFg + 16; }
  int WarningBg() const { return NormalBg; }
};

}  // namespace nutrimap
