// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit init [FOLDER]: makes a diet folder ready for NUTRIMAP, with its own copy of
// the bundled food file as NUTRDB. A folder that already has a NUTRDB (even a link leading
// nowhere) keeps it: nothing is copied over it.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "kit/command.h"

namespace nutrimap::kit {

extern const Command kInit;

// Makes the folder (and its parents) when missing and copies `bundled` into it as NUTRDB,
// in one step: a failure leaves no NUTRDB. Without a bundled file, says where it was looked
// for (`searched`) and fails.
int InitFolder(const std::filesystem::path& folder,
               const std::optional<std::filesystem::path>& bundled,
               const std::vector<std::filesystem::path>& searched, CommandIo& io);

}  // namespace nutrimap::kit
