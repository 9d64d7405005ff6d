// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// What a mouse report points at on NUTRIMAP's screens, which only the program's layout knows:
// the wheel is Up and Down; a left press on a key bar entry that shows its digit is that
// function key (entry k covers the 8 columns from 8k - 7 on row 25, its digit first; a
// blanked entry takes no click); a left press on a list row (rows 2 to 21, where both
// screens list foods and diet lines) is a click there; and a second press on the same row
// soon after the first is a double click. Everything else means nothing.
#pragma once

#include <chrono>

#include "base/screen.h"
#include "platform/seams.h"
#include "ui/console.h"

namespace nutrimap {

// Two presses on one row at most this far apart are a double click.
constexpr std::chrono::milliseconds kDoubleClickTime{400};

// The last single click, which a press on its row soon after makes a double click.
struct ClickMemory {
  int row = 0;  // 0 when the next press is a single click
  std::chrono::milliseconds at{0};
};

KeyOrClick MeaningOfMouse(const MouseEvent& event, const Screen& shown, ClickMemory& clicks);

}  // namespace nutrimap
