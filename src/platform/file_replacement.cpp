#include "platform/file_replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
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
  folder_ = FolderOf(resolved_);
  temporary_ = folder_ + "/." + name + ".new";

  // The temporary file's name is fixed, so two writers of the same target could meet on it:
  // the first takes a lock on it, and a second is refused rather than writing over it. The
  // lock is checked to be on the file that still bears the name (not one renamed away).
  for (;;) {
    fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0) Fail(errno);
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno == EWOULDBLOCK ? EBUSY : errno;
      ::close(fd_);
      fd_ = -1;
      Fail(error);
    }
    struct stat opened {
    }, named{};
    if (::fstat(fd_, &opened) == 0 && ::lstat(temporary_.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      if (!S_ISREG(opened.st_mode)) Fail(EISDIR);
      break;
    }
    ::close(fd_);
    fd_ = -1;
  }
  if (::ftruncate(fd_, 0) != 0) Fail(errno);
  buffer_.reserve(kBufferSize);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temporary_.c_str());
}

void FileReplacement::Fail(int errorNumber) const {
  throw FileReplaceError(target_ + ": " + std::strerror(errorNumber), errorNumber);
}

void FileReplacement::Flush() {
  if (buffer_.empty()) return;
  if (!WriteAll(fd_, buffer_.data(), buffer_.size(), calls_.write)) Fail(errno);
  buffer_.clear();
}

void FileReplacement::Write(std::string_view bytes) {
  if (committed_) Fail(EBADF);
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize) {
    if (!WriteAll(fd_, bytes.data(), bytes.size(), calls_.write)) Fail(errno);
    return;
  }
  buffer_.append(bytes);
}

void FileReplacement::CopyFrom(int fd, off_t offset, off_t length) {
  if (committed_) Fail(EBADF);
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
      Fail(got == 0 ? EIO : errno);
    }
    buffer_.resize(had + static_cast<size_t>(got));
    offset += got;
    length -= got;
  }
}

void FileReplacement::Commit() {
  if (committed_) return;
  Flush();
  struct stat old {};
  const bool exists = ::stat(resolved_.c_str(), &old) == 0;
  if (exists && existing_ == Existing::Refuse) Fail(EEXIST);
  if (exists) {
    if (S_ISDIR(old.st_mode)) Fail(EISDIR);
    // Owner and mode stay those of the file being replaced; a change of owner is allowed
    // only to root, so a failure there is no reason to give up.
    if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      // not root: the file stays ours, with the old mode
    }
  }
  if (calls_.fsync(fd_) != 0) Fail(errno);

  if (existing_ == Existing::Replace) {
    if (calls_.rename(temporary_.c_str(), resolved_.c_str(), 0) != 0) Fail(errno);
  } else if (calls_.rename(temporary_.c_str(), resolved_.c_str(), RENAME_NOREPLACE) != 0) {
    // Only where the file system or kernel lacks the flag does a hard link stand in: like
    // the flag, it never replaces a name that exists.
    if (errno != EINVAL && errno != ENOSYS) Fail(errno);
    if (calls_.link(temporary_.c_str(), resolved_.c_str()) != 0) Fail(errno);
    ::unlink(temporary_.c_str());
  }
  committed_ = true;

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
