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
#include <utility>

#include "platform/plain_file.h"
#include "platform/same_file.h"

namespace nutrimap {
namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kMostLinks = 40;

int RealFsync(int fd) {
  return ::fsync(fd);
}

int RealRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  return ::renameat2(fromFolder, from, toFolder, to, flags);
}

int RealLink(int fromFolder, const char* from, int toFolder, const char* to) {
  return ::linkat(fromFolder, from, toFolder, to, 0);
}

// A name that keeps turning into a link while it is looked at is given up on.
constexpr int kMostLooks = 8;

// A target the writer must not replace, as the refusal says.
[[noreturn]] void Refuse(WriteRefusal refusal) {
  throw FileReplaceError(std::move(refusal));
}

// What bears a name that should be a file, in a user's words.
const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "another user's file";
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
                                 const FileCalls& calls, TargetChecks checks)
    : target_(target), existing_(existing), calls_(calls), checks_(std::move(checks)) {
  if (calls_.fsync == nullptr) calls_.fsync = RealFsync;
  if (calls_.rename == nullptr) calls_.rename = RealRename;
  if (calls_.link == nullptr) calls_.link = RealLink;
  // The destructor does not run for a constructor that throws: what is open so far is
  // closed on the way out.
  try {
    if (target.empty()) throw FileReplaceError(kEmptyName, ENOENT, kEmptyName);
    for (int looks = 0;; ++looks) {
      if (looks == kMostLooks) Changed();
      resolved_ = ResolveLinks(target);
      name_ = NameOf(resolved_);
      if (name_.empty() || name_ == "." || name_ == "..") Fail(EISDIR);
      folder_ = FolderOf(resolved_);
      if (folderFd_ >= 0) ::close(folderFd_);
      folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folderFd_ < 0) Fail(errno);
      if (LookAtTarget()) break;
    }
    temporary_ = "." + name_ + ".new";
    // The temporary file first: a second writer of the same target meets the first one's
    // there (EBUSY) before it meets the target's lock.
    OpenTemporary();
    LockTarget();
    // A file in use or guarded is refused as such, before its names are counted.
    struct stat opened {};
    if (hadTarget_ && ::fstat(targetFd_, &opened) == 0) CheckReplaceable(opened);
  } catch (...) {
    Release();
    throw;
  }
  buffer_.reserve(kBufferSize);
}

bool FileReplacement::LookAtTarget() {
  if (targetFd_ >= 0) ::close(targetFd_);
  targetFd_ = -1;
  struct stat named {};
  if (::fstatat(folderFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) Fail(errno);
    hadTarget_ = false;
    if (checks_.expected >= 0) Changed();  // the file held open has lost its name
    return true;
  }
  if (S_ISLNK(named.st_mode)) return false;  // made a link since it was followed
  // Refused before anything is made beside it: a folder, a device or a pipe in the
  // target's place would be renamed away rather than written to.
  CheckKind(named);
  if (existing_ == Existing::Refuse) Fail(EEXIST);
  // Opened without following a link and without waiting, whatever bears the name by now;
  // a file this process may not read is still known by its identity.
  int fd =
      ::openat(folderFd_, name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES)
    fd = ::openat(folderFd_, name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOENT) return false;
    Fail(errno);
  }
  targetFd_ = fd;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) Fail(errno);
  if (IdentityOf(opened) != IdentityOf(named)) return false;  // replaced in between
  CheckKind(opened);
  hadTarget_ = true;
  checked_ = IdentityOf(opened);
  // A guarded file is refused as such, whatever names it has.
  CheckTarget();
  return true;
}

void FileReplacement::CheckTarget() {
  if (checks_.expected >= 0) {
    // The caller's own file, under the caller's lock.
    if (IdentityOf(checks_.expected) != checked_) Changed();
    return;
  }
  for (const std::string& path : checks_.guarded)
    if (IdentityOf(path) == checked_) Refuse(GuardedRefusal(target_, path));
  for (const std::string& path : checks_.sources)
    if (IdentityOf(path) == checked_)
      Refuse({WriteRefusal::Kind::Source, path, target_ + " is a file the output is made from"});
  for (const std::string& name : checks_.guardedBeside) {
    struct stat beside {};
    if (::fstatat(folderFd_, name.c_str(), &beside, 0) == 0 && IdentityOf(beside) == checked_)
      Refuse(GuardedRefusal(target_, folder_ + "/" + name));
  }
  // An O_PATH descriptor cannot be read: fcntl tells it apart.
  if (checks_.refuseContent && (::fcntl(targetFd_, F_GETFL) & O_PATH) == 0)
    if (const auto reason = checks_.refuseContent(targetFd_))
      Refuse({WriteRefusal::Kind::Content, "", target_ + " is " + *reason});
}

void FileReplacement::LockTarget() {
  // Locked for as long as it is being replaced, so no program starts on it meanwhile; a lock
  // someone holds is a food file a running program works on. A file that could only be
  // looked at, not opened, cannot be locked, nor be any program's food file.
  if (!hadTarget_ || checks_.expected >= 0) return;
  if (::flock(targetFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    Refuse(InUseRefusal(target_, checked_));
  }
}

void FileReplacement::Changed() {
  const std::string reason = "another program changed the name";
  failed_ = ESTALE;
  throw FileReplaceError(target_ + ": " + reason, ESTALE, reason, FileReplaceError::Kind::Changed);
}

void FileReplacement::OpenTemporary() {
  // The temporary file's name is fixed, so two writers of the same target could meet on
  // it: each locks the file it creates, and one that finds the name taken looks whether a
  // live writer holds it (refused, EBUSY) or a killed run left it (removed, and the new
  // file is made afresh, so it gets the umask's mode and not the stale file's). A lock
  // counts only on the file that still bears the name, not on one renamed or removed.
  // Nothing is ever opened in a way that could wait (a named pipe) or follow a link, and
  // only a regular file of this user's is taken over.
  for (;;) {
    const int fd = ::openat(folderFd_, temporary_.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd >= 0) {
      const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (locked && StillNamed(fd)) {
        fd_ = fd;
        return;
      }
      struct stat made {};
      const bool known = ::fstat(fd, &made) == 0;
      ::close(fd);
      if (locked) continue;  // removed by a writer that took it for stale: make another
      if (known) Busy(IdentityOf(made));
      Fail(EBUSY);
    }
    if (errno != EEXIST) Fail(errno);
    struct stat there {};
    if (::fstatat(folderFd_, temporary_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;  // gone meanwhile
      Fail(errno);
    }
    if (!S_ISREG(there.st_mode) || there.st_uid != ::geteuid()) {
      // Named as the user would find it: beside the target, or in the folder its links lead
      // to.
      const std::string where = resolved_ == target_ ? "" : folder_ + "/";
      const std::string reason = where + temporary_ + " is " + KindOfFile(there.st_mode);
      throw FileReplaceError(target_ + ": " + reason, EEXIST, reason,
                             FileReplaceError::Kind::InTheWay);
    }
    const int stale = ::openat(folderFd_, temporary_.c_str(),
                               O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (stale < 0) {
      if (errno == ENOENT || errno == ELOOP) continue;  // gone or changed meanwhile
      Fail(errno);
    }
    if (::flock(stale, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(stale);
      if (error == EWOULDBLOCK) Busy(IdentityOf(there));
      Fail(error);
    }
    // Unlinked while locked, so no writer can take it over in between; only the file that
    // was looked at, and only while it still bears the name.
    struct stat opened {};
    if (::fstat(stale, &opened) == 0 && IdentityOf(opened) == IdentityOf(there) &&
        StillNamed(stale) && ::unlinkat(folderFd_, temporary_.c_str(), 0) != 0 && errno != ENOENT) {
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
  return ::fstat(fd, &opened) == 0 &&
         ::fstatat(folderFd_, temporary_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         IdentityOf(opened) == IdentityOf(named);
}

void FileReplacement::CheckKind(const struct stat& info) const {
  if (S_ISDIR(info.st_mode)) Fail(EISDIR);
  // Said as a reader says it ("a device, not a plain file"): a device, a pipe or a socket
  // is never replaced, since the rename would take its name away.
  if (const auto refusal = NotPlainFile(info))
    throw FileReplaceError(target_ + ": " + *refusal, EINVAL, *refusal);
}

void FileReplacement::CheckReplaceable(const struct stat& info) const {
  CheckKind(info);
  if (info.st_nlink > 1)
    throw FileReplaceError(target_ +
                               " has more than one name (a hard link); a new file would "
                               "take only this one, so it is left as it is",
                           EMLINK, "it has more than one name");
}

FileReplacement::~FileReplacement() {
  Release();
}

void FileReplacement::Release() {
  // The name goes before the lock, so no other writer can take the file over in between.
  if (fd_ >= 0 && !committed_ && StillNamed(fd_)) ::unlinkat(folderFd_, temporary_.c_str(), 0);
  for (int* fd : {&fd_, &targetFd_, &folderFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void FileReplacement::Fail(int errorNumber) const {
  throw FileReplaceError(
      target_ + ": " + std::strerror(errorNumber), errorNumber, std::strerror(errorNumber),
      errorNumber == EEXIST ? FileReplaceError::Kind::Exists : FileReplaceError::Kind::Failed);
}

void FileReplacement::Busy(const FileIdentity& temporary) const {
  // Another writer is replacing the same file: named as a lock's holder is.
  const std::string reason = "in use by " + HolderWords(HolderOf(temporary));
  throw FileReplaceError(target_ + " is " + reason, EBUSY, reason);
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
  if (hadTarget_) {
    // The checked file, as it is now: it may have got a second name meanwhile.
    struct stat old {};
    if (::fstat(targetFd_, &old) != 0) FailFor(errno);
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
  if (hadTarget_)
    ExchangeWithTarget();
  else
    PutNewInPlace();
  committed_ = true;
  // The lock guarded the temporary name only; the file is now the target, and a lock left
  // on it would stand in the way of anyone who locks the target itself, unless the caller
  // is the one who locks it.
  if (!keepLock) ::flock(fd_, LOCK_UN);

  // The rename lasts a crash only once the folder is on disk. Some file systems cannot flush
  // a folder; the new file is in place all the same, so that is not reported as a failure.
  calls_.fsync(folderFd_);
}

void FileReplacement::PutNewInPlace() {
  // The name was free when it was checked, so it is taken only if it still is: whatever
  // appeared there meanwhile is left as it is.
  const auto appeared = [this] {
    if (existing_ == Existing::Refuse) FailFor(EEXIST);
    Changed();
  };
  if (calls_.rename(folderFd_, temporary_.c_str(), folderFd_, name_.c_str(), RENAME_NOREPLACE) == 0)
    return;
  if (errno == EEXIST) appeared();
  // Only where the file system or kernel lacks the flag does a hard link stand in: like
  // the flag, it never replaces a name that exists.
  if (errno != EINVAL && errno != ENOSYS) FailFor(errno);
  if (calls_.link(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0) {
    if (errno == EEXIST) appeared();
    FailFor(errno);
  }
  ::unlinkat(folderFd_, temporary_.c_str(), 0);
}

void FileReplacement::ExchangeWithTarget() {
  const auto isChecked = [this](const char* name) {
    struct stat there {};
    return ::fstatat(folderFd_, name, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           IdentityOf(there) == checked_;
  };
  // The new file and whatever bears the name change places in one step; the old file is
  // then under the temporary name, still locked (by this replacement or by the caller), so
  // no other writer takes it for a stale temporary file before it is removed.
  if (calls_.rename(folderFd_, temporary_.c_str(), folderFd_, name_.c_str(), RENAME_EXCHANGE) ==
      0) {
    if (isChecked(temporary_.c_str())) {
      ::unlinkat(folderFd_, temporary_.c_str(), 0);
      return;
    }
    // Not the file that was checked: it goes back under its name, and the new file back
    // under the temporary one, to be removed; unless a program moving names about has
    // taken the new file away from the name meanwhile, when nothing more is moved.
    struct stat atName {};
    if (::fstatat(folderFd_, name_.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
        IdentityOf(atName) == IdentityOf(fd_) &&
        calls_.rename(folderFd_, temporary_.c_str(), folderFd_, name_.c_str(), RENAME_EXCHANGE) !=
            0)
      FailFor(errno);
    Changed();
  }
  if (errno == ENOENT) Changed();  // the name is gone
  if (errno != EINVAL && errno != ENOSYS) FailFor(errno);
  // A file system without the exchange: the name is looked at just before the rename.
  // What a change in between could lose is only that name in this folder: a rename never
  // follows a link, so no file a link leads to, the food file least of all, is replaced.
  if (!isChecked(name_.c_str())) Changed();
  if (calls_.rename(folderFd_, temporary_.c_str(), folderFd_, name_.c_str(), 0) != 0)
    FailFor(errno);
}

int FileReplacement::ReleaseDescriptor() {
  if (!committed_) return -1;
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace nutrimap
