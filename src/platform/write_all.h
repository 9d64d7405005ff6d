// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Writing a whole buffer to a file descriptor. write and pwrite may take fewer bytes than
// asked, be interrupted by a signal, or (on a broken device) take none at all; these loops
// retry what can be retried and report everything else, so no caller spins or loses bytes.
// Both are async-signal-safe, so the terminal's signal handler uses them too.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace nutrimap {

using WriteCall = ssize_t (*)(int fd, const void* data, size_t length);
using PWriteCall = ssize_t (*)(int fd, const void* data, size_t length, off_t offset);

// True when every byte went out. False with errno set otherwise; a call that takes no bytes
// of a non-empty buffer counts as an I/O error (EIO) rather than being retried for ever.
// The call is a parameter so that tests can put a faulty device in its place.
bool WriteAll(int fd, const void* data, size_t length, WriteCall call = nullptr);
bool PWriteAll(int fd, const void* data, size_t length, off_t offset, PWriteCall call = nullptr);

}  // namespace nutrimap
