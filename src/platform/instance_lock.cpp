// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/same_file.h"

namespace nutrimap {
namespace {

// A name that keeps being replaced faster than it can be locked is given up on.
constexpr int kMostTries = 100;

}  // namespace

InstanceLock::InstanceLock(const std::string& folder) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
  } else if (fd_ >= 0 && errno == EWOULDBLOCK) {
    state_ = State::Taken;
    refusal_ = "another NUTRIMAP is already running in this folder";
  } else {
    refusal_ = "cannot lock the folder " + folder + " (" + std::strerror(errno) + ")";
  }
  if (state_ != State::Held && fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenLockedFile(const std::string& path, int flags) {
  for (int tries = 0; tries < kMostTries; ++tries) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    if (NamesFile(path, fd)) return fd;
    ::close(fd);  // replaced while it was being locked: lock the new one
  }
  errno = EWOULDBLOCK;
  return -1;
}

}  // namespace nutrimap
