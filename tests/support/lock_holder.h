// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A lock held by another process, as a running program holds one: a child that opens the
// file, takes the exclusive lock NUTRIMAP takes on its food file (and nutrimap-kit on a file
// it replaces) and keeps it until the object ends. The child bears the name it is given
// (what ps and /proc/PID/comm show), so a test can stand for a NUTRIMAP, a nutrimap-kit or
// any other program.
#pragma once

#include <sys/types.h>

#include <string>

namespace nutrimap::testing {

class HeldLock {
 public:
  // Returns once the child holds the lock; throws std::runtime_error when it could not.
  HeldLock(const std::string& path, const std::string& name);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;  // closed to end the child
};

}  // namespace nutrimap::testing
