// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace nutrimap::testing {

HeldLock::HeldLock(const std::string& path, const std::string& name) {
  int ready[2];
  int release[2];
  if (::pipe(ready) != 0 || ::pipe(release) != 0) {
    throw std::runtime_error("no pipe");
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // Only calls safe after a fork of a threaded process.
    ::close(ready[0]);
    ::close(release[1]);
    ::prctl(PR_SET_NAME, name.c_str());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    char ignored;
    while (::read(release[0], &ignored, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char held = 'n';
  const bool locked = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
  ::close(ready[0]);
  if (!locked) {
    // The destructor does not run for a constructor that throws: the child is ended here.
    ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error(name + " could not lock " + path);
  }
}

HeldLock::~HeldLock() {
  if (release_ >= 0) ::close(release_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

}  // namespace nutrimap::testing
