// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/write_target.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nutrimap {
namespace {

// A shared lock is refused while anyone holds the exclusive one; this descriptor is a new
// opening of the file, so it meets even a lock this program holds through another.
bool HeldLocked(int fd) {
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

std::optional<WriteRefusal> Refusal(const FileIdentity& target, const std::string& name,
                                    const std::vector<std::string>& guarded) {
  for (const std::string& file : guarded)
    if (IdentityOf(file) == target) return GuardedRefusal(name, file);
  return std::nullopt;
}

}  // namespace

WriteRefusal GuardedRefusal(const std::string& target, const std::string& guarded) {
  return {WriteRefusal::Kind::Guarded, guarded, target + " is the food file " + guarded};
}

WriteRefusal InUseRefusal(const std::string& target) {
  return {WriteRefusal::Kind::FileInUse, "", target + " is in use by a running NUTRIMAP"};
}

std::optional<WriteRefusal> RefuseWriteTarget(const std::string& target,
                                              const std::vector<std::string>& guarded) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return std::nullopt;
  if (auto refusal = Refusal(IdentityOf(info), target, guarded)) return refusal;
  // Only a regular file is opened to look at its lock: opening a device may act on it.
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const bool held = HeldLocked(fd);
  ::close(fd);
  if (held) return InUseRefusal(target);
  return std::nullopt;
}

std::optional<WriteRefusal> RefuseWriteTarget(int fd, const std::string& target,
                                              const std::vector<std::string>& guarded) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  if (auto refusal = Refusal(IdentityOf(info), target, guarded)) return refusal;
  if (S_ISREG(info.st_mode) && HeldLocked(fd)) return InUseRefusal(target);
  return std::nullopt;
}

}  // namespace nutrimap
