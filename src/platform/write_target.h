// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Where a writer's bytes land. Before bytes go under a name, the file that name leads to,
// through any symbolic or hard link, is compared by device and inode with the files the
// writer guards (the folder's food file), and looked at for a program's lock: a locked file
// is one some program is working on, a NUTRIMAP on its food file or a nutrimap-kit on the
// file it replaces. Either is refused, with a message naming both files, and the lock's
// holder as far as the system tells it; whether two names are one file is same_file's test.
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

// The refusals, worded once: target is the guarded file; target, the file `file`, is held
// locked ("is in use by a running NUTRIMAP", "by another nutrimap-kit (process 812)", or
// "by another program (locked)" when the holder cannot be told).
WriteRefusal GuardedRefusal(const std::string& target, const std::string& guarded);
WriteRefusal InUseRefusal(const std::string& target, const FileIdentity& file);

// The process holding a lock on the file, as the system's table of locks (/proc/locks,
// whose `locks` text a test may give) names it, with its name (/proc/PID/comm); nothing
// when no holder can be told: no such table, a holder in another process namespace, or one
// that has ended meanwhile.
struct LockHolder {
  pid_t pid = 0;
  std::string name;
};
std::optional<LockHolder> HolderOf(const FileIdentity& file);
std::optional<LockHolder> HolderOf(const FileIdentity& file, const std::string& locks);
// The words for whoever holds the lock, after "is in use by": "a running NUTRIMAP",
// "another nutrimap-kit (process 812)", "another program (flock, process 812)", "this
// program (process 812)", or "another program (locked)" for a holder that cannot be told.
std::string HolderWords(const std::optional<LockHolder>& holder);

// Why bytes must not be written to target (which need not exist yet); nothing when they may.
std::optional<WriteRefusal> RefuseWriteTarget(const std::string& target,
                                              const std::vector<std::string>& guarded);
// The same for a file already opened as fd under the name target.
std::optional<WriteRefusal> RefuseWriteTarget(int fd, const std::string& target,
                                              const std::vector<std::string>& guarded);

}  // namespace nutrimap
