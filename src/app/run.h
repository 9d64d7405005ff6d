// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The program from start-up to its ending, on whatever platform it is given. Every ending
// comes back from RunNutrimap as one RunResult: a confirmed exit, the food file's failure,
// the integrity ending, and any error that escapes the screens.
#pragma once

#include <filesystem>
#include <string>

#include "base/screen.h"
#include "platform/seams.h"

namespace nutrimap {

struct RunResult {
  int status = 0;
  // The final screen holds a message that must stay readable after the program ends.
  bool keepScreen = false;
  std::string reason;  // why it failed, for the shell's error output
  Screen screen;
};

// What the user's environment asks of the program: read by main, passed in, so that the
// program itself never reads the environment.
struct Preferences {
  // NO_COLOR (no-color.org) set and not empty: the colour question's answer starts at N, so
  // Enter gives the monochrome screens; Y still gives colours.
  bool noColour = false;
};

// Runs the program until it ends, on the food file NUTRDB in the folder, which also holds
// the diet files; the real program passes ".". The final screen has been shown on the
// display before it returns.
RunResult RunNutrimap(Platform& platform, const std::filesystem::path& folder,
                      const Preferences& preferences = {});

}  // namespace nutrimap
