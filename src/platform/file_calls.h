// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// What a replacement of a whole file (platform/file_replacement.h) is given besides the bytes:
// the checks of its target and the system calls it makes. On their own, so that the seams a
// program is given, and the files that hold them, carry them without the replacement itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/write_all.h"

namespace nutrimap {

// What the file being replaced must not be, besides a file with more than one name.
struct TargetChecks {
  // Files a write must never land on, by path (through whatever links)...
  std::vector<std::string> guarded;
  // ...and by name in the folder the target's links lead to.
  std::vector<std::string> guardedBeside;
  // Files the new content is made from, by path: replacing one would lose it.
  std::vector<std::string> sources;
  // When not -1, the target must be this open file (a program replacing the file it holds
  // open and locked): anything else at the name is refused (FileReplaceError::Kind::Changed).
  // Its lock is the caller's, so no lock is taken on the target; without it the target is
  // locked here, and a target someone else holds locked is refused.
  int expected = -1;
  // What the file found must not hold, looked at on its own descriptor (a food file where
  // a diet goes): what it is instead, said as "TARGET is " and the text ("a food file, not
  // a diet"), or nothing when it may be replaced. Not asked of a file this process may not
  // read.
  std::function<std::optional<std::string>(int fd)> refuseContent;
};

// The system calls a replacement makes, as a seam: tests put a full disk, a failing flush,
// a file system that refuses links or rename flags, or another program changing the name at
// the last instant in their place.
struct FileCalls {
  WriteCall write = nullptr;  // nullptr: the real write
  int (*fsync)(int fd) = nullptr;
  // renameat2, names in folders open as descriptors, with its flags (0, RENAME_NOREPLACE or
  // RENAME_EXCHANGE).
  int (*rename)(int fromFolder, const char* from, int toFolder, const char* to,
                unsigned flags) = nullptr;
  // linkat without flags.
  int (*link)(int fromFolder, const char* from, int toFolder, const char* to) = nullptr;
};

}  // namespace nutrimap
