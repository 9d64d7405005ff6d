// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Where a writer's bytes land. Before bytes go under a name, the file that name leads to,
// through any symbolic or hard link, is compared by device and inode with the files the
// writer guards (the folder's food file), and looked at for a program's lock: a locked file
// is a food file some NUTRIMAP, this one or another, is working on. Either is refused, with
// a message naming both files; whether two names are one file is same_file's test.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/same_file.h"

namespace nutrimap {

struct WriteRefusal {
  enum class Kind {
    Guarded,    // the target is one of the guarded files
    FileInUse,  // the target is held locked by a running program
    Source,     // the target is a file the output is made from
    Content,    // the target holds another kind of file than the output (a food file)
  };
  Kind kind;
  std::string guarded;  // the guarded file's path, for Guarded
  std::string message;  // names the target and what it is
};

// The refusals, worded once: target is the guarded file; target is held locked.
WriteRefusal GuardedRefusal(const std::string& target, const std::string& guarded);
WriteRefusal InUseRefusal(const std::string& target);

// Why bytes must not be written to target (which need not exist yet); nothing when they may.
std::optional<WriteRefusal> RefuseWriteTarget(const std::string& target,
                                              const std::vector<std::string>& guarded);
// The same for a file already opened as fd under the name target.
std::optional<WriteRefusal> RefuseWriteTarget(int fd, const std::string& target,
                                              const std::vector<std::string>& guarded);

}  // namespace nutrimap
