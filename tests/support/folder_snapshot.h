// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// What a folder holds, to prove that a run changed nothing but what it should: every entry
// below the folder (links not followed, pipes never opened) with its kind, size, mode, link
// target and bytes. Two snapshots compare equal only when nothing of that differs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace nutrimap::testing {

struct FileState {
  std::string kind;    // "file", "folder", "link", "pipe" or "other"
  uintmax_t size = 0;  // of a file; a link's size is its target's length
  mode_t mode = 0;     // the permission bits
  std::string target;  // of a link, as written in it
  std::string bytes;   // of a file
  bool operator==(const FileState&) const = default;
};

// Entries by their path below the folder ("diets/LUNCH.DIE").
using FolderSnapshot = std::map<std::string, FileState>;

FolderSnapshot Snapshot(const std::filesystem::path& folder);

// A regular file as Snapshot would see it.
FileState FileWith(const std::string& bytes, mode_t mode);

// The mode the process gives a file it creates with 0666.
mode_t NewFileMode();

std::ostream& operator<<(std::ostream& out, const FileState& state);

}  // namespace nutrimap::testing
