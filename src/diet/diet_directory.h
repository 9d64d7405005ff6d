// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The listing of the saved diets that F2 shows: made by the program itself from the folder,
// in the wide style of the old DOS "DIR /W": a line naming the folder, the ".DIE" files
// sorted by name in 16-column cells five to a line, and a line with their number and total
// bytes; "File not found" when there is none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nutrimap {

struct DietFileEntry {
  std::string name;  // as the folder holds it
  uintmax_t bytes = 0;
};

// The rows of the listing, each at most 80 code page 437 characters, at most maxRows of
// them. When the names need more rows, those that fit are shown and the last row says how
// many files are left out. A name wider than a cell takes as many cells as it needs.
std::vector<std::string> DietDirectoryRows(std::string_view folderName,
                                           std::vector<DietFileEntry> files, int maxRows);

// The regular files (or links to them) of the folder whose names end in ".DIE"; nothing
// when the folder cannot be read.
std::vector<DietFileEntry> ReadDietFolder(const std::filesystem::path& folder);

}  // namespace nutrimap
