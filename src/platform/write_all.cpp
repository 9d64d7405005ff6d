// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace nutrimap {
namespace {

// One loop for both calls: `step` writes at most `left` bytes starting `done` bytes in.
template <typename Step>
bool WriteLoop(const char* bytes, size_t length, Step step) {
  size_t done = 0;
  while (done < length) {
    const ssize_t put = step(bytes + done, length - done, done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, const void* data, size_t length, WriteCall call) {
  if (call == nullptr) call = ::write;
  return WriteLoop(static_cast<const char*>(data), length,
                   [&](const char* from, size_t left, size_t) { return call(fd, from, left); });
}

bool PWriteAll(int fd, const void* data, size_t length, off_t offset, PWriteCall call) {
  if (call == nullptr) call = ::pwrite;
  return WriteLoop(static_cast<const char*>(data), length,
                   [&](const char* from, size_t left, size_t done) {
                     return call(fd, from, left, offset + static_cast<off_t>(done));
                   });
}

}  // namespace nutrimap
