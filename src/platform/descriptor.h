// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A file descriptor closed on every way out of the scope that holds it, a throw included.
#pragma once

#include <unistd.h>

namespace nutrimap {

class Descriptor {
 public:
  // -1 (a failed open) is held too, and closes nothing.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace nutrimap
