// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Where the data installed with the programs lives (the bundled food file NUTRDB, the USDA
// table of nutrimap-kit usda): the folder share/nutrimap beside the bin/ folder of the
// running program, so that an installed tree can be moved or unpacked anywhere; in a build
// folder, its data/ folder beside the program (or beside the folder of a test program);
// else the folder of the prefix the build was configured for. Never the source tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace nutrimap {

// The name of the bundled food file inside the data folder.
inline constexpr std::string_view BundledFoodFileName = "NUTRDB";

// The running program's own file (/proc/self/exe); empty where the system does not say.
std::filesystem::path RunningProgram();

// The folders searched, in order, for a program at `program`: share/nutrimap beside its
// folder, data/ in its folder and beside it, then the configured prefix's share/nutrimap.
// An empty program gives the prefix's alone.
std::vector<std::filesystem::path> BundledDataFolders(const std::filesystem::path& program);

// The first of the folders holding a regular file of that name, or nothing.
std::optional<std::filesystem::path> FindBundledFile(
    std::string_view name, const std::vector<std::filesystem::path>& folders);

// FindBundledFile over the folders of the running program.
std::optional<std::filesystem::path> BundledFile(std::string_view name);

}  // namespace nutrimap
