// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nutrimap {
std::optional<std::string> NotPlainFile(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISDIR(info.st_mode)) return std::string(std::strerror(EISDIR));
  if (S_ISFIFO(info.st_mode)) return std::string("a named pipe, not a plain file");
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
    return std::string("a device, not a plain file");
  if (S_ISSOCK(info.st_mode)) return std::string("a socket, not a plain file");
  return std::string("not a plain file");
}

std::optional<std::string> NotPlainFile(const std::string& path) {
  if (path.empty()) return std::string(kEmptyName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::string(std::strerror(errno));
  return NotPlainFile(info);
}

int OpenPlainFile(const std::string& path, std::string& reason) {
  if (const auto refusal = NotPlainFile(path)) {
    reason = *refusal;
    return -1;
  }
  // O_NONBLOCK: should the name have become a named pipe since, the open does not wait.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  std::optional<std::string> refusal;
  if (::fstat(fd, &info) != 0) {
    refusal = std::strerror(errno);
  } else {
    refusal = NotPlainFile(info);
  }
  // A plain file reads the same either way; the reads may then wait as reads of files do.
  if (!refusal && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    refusal = std::strerror(errno);
  if (refusal) {
    ::close(fd);
    reason = *refusal;
    return -1;
  }
  return fd;
}

}  // namespace nutrimap
