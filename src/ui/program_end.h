// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The one way out of the program: thrown wherever the program ends (a confirmed exit, the
// start-up failure, the integrity ending) and caught at the top, which restores the terminal
// and then leaves on it what the user must still read.
#pragma once

#include <string>

namespace nutrimap {

struct ProgramEnd {
  int status = 0;
  // The screen as it stands holds a message the user must still see after the program ends.
  bool keepScreen = false;
  // Why the program failed, in words for the shell's error output; empty when it did not.
  std::string reason;
};

}  // namespace nutrimap
