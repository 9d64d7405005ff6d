// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Looking after the diet rather than building it: F9 empties it for a new one, F2 lists the
// saved diets of the folder, F3 removes one line chosen with a marker and the cursor keys.
#pragma once

#include <filesystem>

namespace nutrimap {

class Console;
struct DietState;

enum class NewDietOutcome {
  Kept,     // not confirmed: nothing changed
  Started,  // slots 0 to 19 blank; the name is asked next
};

NewDietOutcome StartNewDiet(Console& console, DietState& diet);

// The listing under "DIRECTORY OF DIETFILES" until an ordinary key is pressed.
void ShowDietDirectory(Console& console, const std::filesystem::path& folder);

// Up and Down (or a click on a line) move the marker over lines 1 to 20, Enter (or a double
// click on a line) deletes the line under it (the lines below move up), Esc gives up.
void DeleteDietLine(Console& console, DietState& diet);

}  // namespace nutrimap
