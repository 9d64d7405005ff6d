// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The endings a food file can force on the program, as the user sees them: a food file that
// cannot be used at start-up, and an end-of-data marker found changed later on. Both draw
// their message and end the program with ProgramEnd. Kept apart from the record store, which
// only reads and writes records and knows no screen.
#pragma once

#include <string>

namespace nutrimap {

class Console;
class FoodFile;

// Clears the screen, shows "CANT FIND CORRECT DIETFILE" with the last record read below it,
// waits 5 seconds and ends the program with a failure status. The reason goes with the
// ending, for the shell to show after the screen.
[[noreturn]] void FoodFileFailure(Console& console, const FoodFile& file,
                                  const std::string& reason);

// Checks that the marker record still adds up to MarkerSum; ends through HiddenMessageExit
// when it does not. Printing and the diet files call this before they trust the food file.
void VerifyMarkerSum(Console& console, FoodFile& file);

// Shows the integrity message on row 1 and ends the program with a failure status.
[[noreturn]] void HiddenMessageExit(Console& console);

}  // namespace nutrimap
