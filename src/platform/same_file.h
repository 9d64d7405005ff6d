// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Whether two names, or a name and an open file, are one file: the same device and inode,
// whatever symbolic or hard links or folders lead there. The one such test of the program:
// the writers that must not land on a food file, the food file's check that it is still the
// named one, the locks and the replacement's temporary file all use it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace nutrimap {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file stat, lstat or fstat described.
inline FileIdentity IdentityOf(const struct stat& info) {
  return {info.st_dev, info.st_ino};
}
// The file a path leads to after following links; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);
std::optional<FileIdentity> IdentityOf(int fd);

// Whether both paths lead, through whatever links, to one file that exists.
bool SameFile(const std::string& one, const std::string& other);

// Whether the path leads, through whatever links, to the file open at fd.
bool NamesFile(const std::string& path, int fd);

}  // namespace nutrimap
