// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/same_file.h"

namespace nutrimap {
namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kMostLinks = 40;

int RealFsync(int fd) {
  return ::fsync(fd);
}

int RealRename(const char* from, const char* to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int RealLink(const char* from, const char* to) {
  return ::link(from, to);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool FolderTakesNewFile(const std::string& target) {
  std::string folder;
  try {
    folder = FolderOf(ResolveLinks(target));
  } catch (const FileReplaceError& failure) {
    errno = failure.error;
    return false;
  }
  // AT_EACCESS: the rights the process has, as the creation of the file will meet them.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

FileReplaceError::FileReplaceError(const std::string& message, int errorNumber)
    : FileReplaceError(message, errorNumber, std::strerror(errorNumber)) {}

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    // The size lstat gives may be 0 (some file systems) or stale: grow until the text fits.
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    ssize_t length = 0;
    while ((length = ::readlink(current.c_str(), link.data(), link.size())) >= 0 &&
           static_cast<size_t>(length) == link.size())
      link.resize(link.size() * 2);
    if (length < 0) return current;
    link.resize(static_cast<size_t>(length));
    current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
  }
  throw FileReplaceError(path + ": " + std::strerror(ELOOP), ELOOP);
}

FileReplacement::FileReplacement(const std::string& target, Existing existing,
                                 const FileCalls& calls)
    : target_(target), existing_(existing), calls_(calls) {
  if (calls_.fsync == nullptr) calls_.fsync = RealFsync;
  if (calls_.rename == nullptr) calls_.rename = RealRename;
  if (calls_.link == nullptr) calls_.link = RealLink;
  resolved_ = ResolveLinks(target);
  const std::string name = NameOf(resolved_);
  if (name.empty() || name == "." || name == "..") Fail(EISDIR);
  // Refused before anything is made beside it: a folder, a device or a pipe in the
  // target's place would be renamed away rather than written to.
  struct stat old {};
  if (::stat(resolved_.c_str(), &old) == 0) CheckReplaceable(old);
  folder_ = FolderOf(resolved_);
  temporary_ = folder_ + "/." + name + ".new";
  OpenTemporary();
  buffer_.reserve(kBufferSize);
}

void FileReplacement::OpenTemporary() {
  // The temporary file's name is fixed, so two writers of the same target could meet on
  // it: each locks the file it creates, and one that finds the name taken looks whether a
  // live writer holds it (refused, EBUSY) or a killed run left it (removed, and the new
  // file is made afresh, so it gets the umask's mode and not the stale file's). A lock
  // counts only on the file that still bears the name, not on one renamed or removed.
  for (;;) {
    const int fd =
        ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (locked && StillNamed(fd)) {
        fd_ = fd;
        return;
      }
      ::close(fd);
      if (locked) continue;  // removed by a writer that took it for stale: make another
      Fail(EBUSY);
    }
    if (errno != EEXIST) Fail(errno);
    const int stale = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (stale < 0) {
      if (errno == ENOENT) continue;  // gone meanwhile
      Fail(errno);
    }
    if (::flock(stale, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno == EWOULDBLOCK ? EBUSY : errno;
      ::close(stale);
      Fail(error);
    }
    struct stat info {};
    const bool named = StillNamed(stale);
    if (named && (::fstat(stale, &info) != 0 || !S_ISREG(info.st_mode))) {
      ::close(stale);
      Fail(EEXIST);  // not a file of ours: left alone
    }
    // Unlinked while locked, so no writer can take it over in between.
    if (named && ::unlink(temporary_.c_str()) != 0 && errno != ENOENT) {
      const int error = errno;
      ::close(stale);
      Fail(error);
    }
    ::close(stale);
  }
}

bool FileReplacement::StillNamed(int fd) const {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::lstat(temporary_.c_str(), &named) == 0 &&
         IdentityOf(opened) == IdentityOf(named);
}

void FileReplacement::CheckReplaceable(const struct stat& info) const {
  if (S_ISDIR(info.st_mode)) Fail(EISDIR);
  if (!S_ISREG(info.st_mode)) throw FileReplaceError(target_ + ": not a regular file", EINVAL);
  if (info.st_nlink > 1)
    throw FileReplaceError(target_ +
                               " has more than one name (a hard link); a new file would "
                               "take only this one, so it is left as it is",
                           EMLINK, "it has more than one name");
}

FileReplacement::~FileReplacement() {
  // The name goes before the lock, so no other writer can take the file over in between.
  if (fd_ >= 0 && !committed_) ::unlink(temporary_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

void FileReplacement::Fail(int errorNumber) const {
  throw FileReplaceError(target_ + ": " + std::strerror(errorNumber), errorNumber);
}

void FileReplacement::FailFor(int errorNumber) {
  failed_ = errorNumber;
  Fail(errorNumber);
}

void FileReplacement::CheckUsable() {
  if (committed_) Fail(EBADF);
  if (failed_ != 0) Fail(failed_);
}

void FileReplacement::Flush() {
  if (buffer_.empty()) return;
  if (!WriteAll(fd_, buffer_.data(), buffer_.size(), calls_.write)) FailFor(errno);
  buffer_.clear();
}

void FileReplacement::Write(std::string_view bytes) {
  CheckUsable();
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize) {
    if (!WriteAll(fd_, bytes.data(), bytes.size(), calls_.write)) FailFor(errno);
    return;
  }
  buffer_.append(bytes);
}

namespace {

// Where the next data at or after offset starts in fd, or end when only a hole is left
// before it. A file system that keeps no holes reports data everywhere.
off_t NextData(int fd, off_t offset, off_t end) {
  const off_t data = ::lseek(fd, offset, SEEK_DATA);
  if (data < 0) return errno == ENXIO ? end : offset;
  return std::min(data, end);
}

// Where the data at offset ends in fd: at the next hole, or at end.
off_t NextHole(int fd, off_t offset, off_t end) {
  const off_t hole = ::lseek(fd, offset, SEEK_HOLE);
  return hole < 0 ? end : std::min(hole, end);
}

}  // namespace

void FileReplacement::CopyFrom(int fd, off_t offset, off_t length) {
  CheckUsable();
  // Holes are passed over rather than read as zeros, so a sparse range costs the new file
  // no more disk than the old one.
  struct stat source {};
  if (::fstat(fd, &source) != 0) FailFor(errno);
  if (source.st_size < offset + length) FailFor(EIO);
  const off_t end = offset + length;
  while (offset < end) {
    const off_t data = NextData(fd, offset, end);
    if (data > offset) {
      SkipHole(data - offset);
      offset = data;
      continue;
    }
    // Data runs to the next hole; a file system that finds a hole where it said data starts
    // gets the rest copied as data rather than a loop that never ends.
    off_t hole = NextHole(fd, offset, end);
    if (hole <= offset) hole = end;
    CopyData(fd, offset, hole - offset);
    offset = hole;
  }
}

void FileReplacement::SkipHole(off_t length) {
  Flush();
  const off_t at = ::lseek(fd_, length, SEEK_CUR);
  if (at < 0 || ::ftruncate(fd_, at) != 0) FailFor(errno);
}

void FileReplacement::CopyData(int fd, off_t offset, off_t length) {
  while (length > 0) {
    if (buffer_.size() == kBufferSize) Flush();
    const size_t room = kBufferSize - buffer_.size();
    const size_t want = static_cast<size_t>(length) < room ? static_cast<size_t>(length) : room;
    const size_t had = buffer_.size();
    buffer_.resize(had + want);
    const ssize_t got = ::pread(fd, buffer_.data() + had, want, offset);
    if (got < 0 && errno == EINTR) {
      buffer_.resize(had);
      continue;
    }
    if (got <= 0) {
      buffer_.resize(had);
      FailFor(got == 0 ? EIO : errno);
    }
    buffer_.resize(had + static_cast<size_t>(got));
    offset += got;
    length -= got;
  }
}

void FileReplacement::Commit() {
  Commit(false);
}

void FileReplacement::CommitLocked() {
  Commit(true);
}

void FileReplacement::Commit(bool keepLock) {
  if (committed_) return;
  // After any failure the temporary file's content is unknown (part of a buffer may have
  // gone out, and a second fsync may report success for pages the first one lost): it is
  // never put in place.
  CheckUsable();
  Flush();
  struct stat old {};
  const bool exists = ::stat(resolved_.c_str(), &old) == 0;
  if (exists && existing_ == Existing::Refuse) FailFor(EEXIST);
  if (exists) {
    CheckReplaceable(old);
    // Owner and mode stay those of the file being replaced. The owner first, as a change of
    // owner may clear the set-id bits; only root may change it, so a failure there is no
    // reason to give up (the file stays ours, with the old mode).
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      // not root: kept as it is
    }
    if (::fchmod(fd_, old.st_mode & 07777) != 0) FailFor(errno);
  }
  if (calls_.fsync(fd_) != 0) FailFor(errno);

  if (existing_ == Existing::Replace) {
    if (calls_.rename(temporary_.c_str(), resolved_.c_str(), 0) != 0) FailFor(errno);
  } else if (calls_.rename(temporary_.c_str(), resolved_.c_str(), RENAME_NOREPLACE) != 0) {
    // Only where the file system or kernel lacks the flag does a hard link stand in: like
    // the flag, it never replaces a name that exists.
    if (errno != EINVAL && errno != ENOSYS) FailFor(errno);
    if (calls_.link(temporary_.c_str(), resolved_.c_str()) != 0) FailFor(errno);
    ::unlink(temporary_.c_str());
  }
  committed_ = true;
  // The lock guarded the temporary name only; the file is now the target, and a lock left
  // on it would stand in the way of anyone who locks the target itself, unless the caller
  // is the one who locks it.
  if (!keepLock) ::flock(fd_, LOCK_UN);

  // The rename lasts a crash only once the folder is on disk. Some file systems cannot flush
  // a folder; the new file is in place all the same, so that is not reported as a failure.
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    calls_.fsync(folder);
    ::close(folder);
  }
}

int FileReplacement::ReleaseDescriptor() {
  if (!committed_) return -1;
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace nutrimap
