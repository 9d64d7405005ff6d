// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/same_file.h"

namespace nutrimap {

// Each lookup asks the system afresh and keeps only device and inode; the comparisons build on
// these lookups and are false when one fails.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

bool SameFile(const std::string& one, const std::string& other) {
  const std::optional<FileIdentity> first = IdentityOf(one);
  // Without the test of first, two missing paths would count as one file, since empty optionals
  // compare equal.
  return first && first == IdentityOf(other);
}

bool NamesFile(const std::string& path, int fd) {
  const std::optional<FileIdentity> held = IdentityOf(fd);
  return held && held == IdentityOf(path);
}

}  // namespace nutrimap
