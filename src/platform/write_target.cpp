// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/write_target.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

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

// "fe:00:11034916", as the table of locks names a file: the device's major and minor
// numbers in hex, then the inode; nothing for anything else.
std::optional<FileIdentity> LockedFile(const std::string& where) {
  const char* at = where.c_str();
  char* end = nullptr;
  unsigned long numbers[3] = {};
  for (int k = 0; k < 3; ++k) {
    if ((k > 0 && *at++ != ':') || !std::isxdigit(static_cast<unsigned char>(*at))) return {};
    errno = 0;
    numbers[k] = std::strtoul(at, &end, k < 2 ? 16 : 10);
    if (errno != 0) return {};
    at = end;
  }
  if (*at != '\0') return {};
  return FileIdentity{makedev(numbers[0], numbers[1]), static_cast<ino_t>(numbers[2])};
}

}  // namespace

WriteRefusal GuardedRefusal(const std::string& target, const std::string& guarded) {
  return {WriteRefusal::Kind::Guarded, guarded, target + " is the food file " + guarded};
}

WriteRefusal InUseRefusal(const std::string& target, const FileIdentity& file) {
  return {WriteRefusal::Kind::FileInUse, "",
          target + " is in use by " + HolderWords(HolderOf(file))};
}

std::optional<LockHolder> HolderOf(const FileIdentity& file) {
  std::ifstream table("/proc/locks");
  if (!table) return std::nullopt;
  return HolderOf(file, std::string(std::istreambuf_iterator<char>(table), {}));
}

std::optional<LockHolder> HolderOf(const FileIdentity& file, const std::string& locks) {
  // "1: FLOCK  ADVISORY  WRITE 812 fe:00:11034916 0 EOF": the holder's pid, then the
  // device's major and minor numbers in hex and the inode. A waiter's line has "->" after
  // the number and holds nothing; a lock of an open file description, whose pid is -1,
  // names nobody.
  std::istringstream lines(locks);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string number, type, mode, access, where;
    long pid = 0;
    if (!(fields >> number >> type) || type == "->" || !(fields >> mode >> access >> pid >> where))
      continue;
    const std::optional<FileIdentity> locked = LockedFile(where);
    if (!locked || *locked != file || pid <= 0) continue;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.empty()) return std::nullopt;
    return LockHolder{static_cast<pid_t>(pid), name};
  }
  return std::nullopt;
}

std::string HolderWords(const std::optional<LockHolder>& holder) {
  if (!holder) return "another program (locked)";
  const std::string process = "process " + std::to_string(holder->pid);
  // Two writers of one file in one process (a program's own tests).
  if (holder->pid == ::getpid()) return "this program (" + process + ")";
  if (holder->name == "nutrimap") return "a running NUTRIMAP";
  if (holder->name == "nutrimap-kit") return "another nutrimap-kit (" + process + ")";
  return "another program (" + holder->name + ", " + process + ")";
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
  if (held) return InUseRefusal(target, IdentityOf(info));
  return std::nullopt;
}

std::optional<WriteRefusal> RefuseWriteTarget(int fd, const std::string& target,
                                              const std::vector<std::string>& guarded) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  if (auto refusal = Refusal(IdentityOf(info), target, guarded)) return refusal;
  if (S_ISREG(info.st_mode) && HeldLocked(fd)) return InUseRefusal(target, IdentityOf(info));
  return std::nullopt;
}

}  // namespace nutrimap
