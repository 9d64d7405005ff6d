#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nutrimap {

InstanceLock::InstanceLock(const std::string& path) {
  // O_NONBLOCK: a pipe in the lock file's place does not hang the start.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  const int openError = fd_ < 0 ? errno : 0;
  struct stat info {};
  const bool regular = fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  if (openError == ELOOP) {
    state_ = State::Linked;
    refusal_ = path + " is a symbolic link; remove it";
  } else if (openError == EISDIR || (fd_ >= 0 && !regular)) {
    state_ = State::NotAFile;
    refusal_ = path + " is not a regular file; remove it";
  } else if (openError != 0) {
    refusal_ = "cannot create the lock file " + path + " in this folder (" +
               std::strerror(openError) + ")";
  } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    // flock is released by the kernel however the program ends, even by a crash.
    state_ = State::Held;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::Taken;
    refusal_ = "another NUTRIMAP is already running in this folder";
  } else {
    refusal_ = "cannot lock " + path + " (" + std::strerror(errno) + ")";
  }
  if (state_ != State::Held && fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace nutrimap
