// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F6 and F7 on the DIETFILE screen: the dialogues that save the diet to its diet file and load
// it back (the file's format is diet/diet_file.h).
#pragma once

#include <filesystem>

#include "platform/file_calls.h"

namespace nutrimap {

class Console;
class FoodFile;
struct DietState;

// F6: asks, checks the food file's marker and saves through the given file calls. A save
// that fails, or whose name leads to the folder's food file, is reported on row 23 with the
// alert and leaves DietModified set. The caller enters the DIETFILE screen.
void SaveDiet(Console& console, DietState& diet, FoodFile& food,
              const std::filesystem::path& folder, const FileCalls& calls);

enum class LoadOutcome {
  Done,      // back to the DIETFILE screen
  NameDiet,  // the diet has no name yet, or the user declined the offered one
};

// F7: asks, checks the food file's marker and loads. Any failure shows the FILE NOT FOUND
// line and changes nothing.
LoadOutcome LoadDiet(Console& console, DietState& diet, FoodFile& food,
                     const std::filesystem::path& folder);

}  // namespace nutrimap
