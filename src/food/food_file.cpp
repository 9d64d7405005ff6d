#include "food/food_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "food/food_file_settings.h"
#include "platform/write_all.h"

namespace nutrimap {

FoodFile::~FoodFile() {
  if (fd_ >= 0) ::close(fd_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

namespace {

// The lock of the program on a food file: ".NAME.lock" beside the file the path leads to,
// so a second program is refused however it reaches the file, here or through a link from
// another folder. The food file cannot carry the lock itself, since every change puts a new
// file in its place. The lock file is never replaced nor removed. Returns the locked
// descriptor, or -1 when no lock file can be made there: such a folder lets no program
// change the food file either. Throws FoodFileInUse.
int LockFoodFile(const std::string& path) {
  std::string real = ResolveLinks(path);
  const size_t slash = real.rfind('/');
  const std::string lock = slash == std::string::npos
                               ? "." + real + ".lock"
                               : real.substr(0, slash + 1) + "." + real.substr(slash + 1) + ".lock";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  ::close(fd);
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  throw FoodFileInUse("another NUTRIMAP is already using the food file " + real);
}

}  // namespace

void FoodFile::Open(const std::string& path, Sharing sharing) {
  path_ = path;
  // Only a regular file gets a lock beside it: anything else is refused below, and a lock
  // made beside it would be left in a folder that is not the user's (a link to /dev/null
  // would leave /dev/.null.lock) or beside a food file that does not exist.
  struct stat target {};
  if (sharing == Sharing::Exclusive && ::stat(path.c_str(), &target) == 0 &&
      S_ISREG(target.st_mode))
    lockFd_ = LockFoodFile(path);
  // O_RDWR without O_CREAT: a missing food file is reported, never created.
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) throw FoodFileError(path + ": " + std::strerror(errno));
  const long records = RecordCount();
  // The last record's number: the length in records, a half rounded to the even neighbour,
  // so a few stray bytes after the last marker are ignored and a long partial record is not.
  EndMarkerRecord = records;
  if (records == 0) throw FoodFileError(path + ": the file is empty");
  if (ReadFoodRecord(EndMarkerRecord) != EndMarker)
    throw FoodFileError(path + ": not a food file (its last record is not the end-of-data marker)");
  // Spare marker copies may be many: they are read back in blocks of about 64 KiB.
  constexpr long kBlock = 819;
  for (long last = EndMarkerRecord; last >= 1;) {
    const long first = std::max(1L, last - kBlock + 1);
    const std::string block = ReadRecords(first, last - first + 1);
    for (long n = last; n >= first; --n) {
      const std::string_view record(block.data() + static_cast<size_t>(n - first) * kRecord,
                                    kRecord);
      if (record != EndMarker) {
        lastRecord_ = record;
        EndMarkerRecord = n + 1;
        return;
      }
    }
    last = first - 1;
  }
  throw FoodFileError(path + ": holds no food, only end-of-data markers");
}

long FoodFile::RecordCount() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
  return std::lrint(std::nearbyint(static_cast<double>(info.st_size) / kRecord));
}

std::string FoodFile::ReadRecords(long first, long count) {
  std::string bytes(static_cast<size_t>(count) * kRecord, '\0');
  size_t got = 0;
  const off_t at = static_cast<off_t>(first - 1) * kRecord;
  while (first >= 1 && got < bytes.size()) {
    const ssize_t r = ::pread(fd_, bytes.data() + got, bytes.size() - got, at + got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw FoodFileError(std::string("reading the food file: ") + std::strerror(errno));
    if (r == 0) break;  // past the end: the rest stays zero bytes
    got += static_cast<size_t>(r);
  }
  return bytes;
}

std::string FoodFile::ReadFoodRecord(long n) {
  lastRecord_ = ReadRecords(n, 1);
  return lastRecord_;
}

std::string FoodFile::ReadFoodRecords(long first, long count) {
  if (count <= 0) return {};
  std::string records = ReadRecords(first, count);
  lastRecord_ = records.substr(records.size() - kRecord);
  return records;
}

void FoodFile::WriteFoodRecord(long n, std::string_view text) {
  std::string record(text.substr(0, kRecord));
  record.resize(kRecord, ' ');
  const off_t at = static_cast<off_t>(n - 1) * kRecord;
  ++changes_;  // a failed write may still have changed some bytes
  if (!PWriteAll(fd_, record.data(), record.size(), at))
    throw FoodFileError(std::string("writing the food file: ") + std::strerror(errno));
}

off_t FoodFile::ByteLength() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0)
    throw FoodFileError(std::string("reading the food file: ") + std::strerror(errno));
  return info.st_size;
}

// The record number the food gets: the records are read from the last food downwards, as
// moving them in place would, and the food goes after the first that does not sort after
// it. Read a block of records at a time rather than one by one.
long FoodFile::InsertionPlace(std::string_view record) {
  constexpr long kBlock = 512;
  std::string block;
  for (long last = EndMarkerRecord - 1; last >= 1;) {
    const long first = std::max(1L, last - kBlock + 1);
    block = ReadRecords(first, last - first + 1);
    for (long i = last; i >= first; --i) {
      const char* other = block.data() + static_cast<size_t>(i - first) * kRecord;
      if (std::memcmp(record.data(), other, kRecord) >= 0) return i + 1;
    }
    last = first - 1;
  }
  return 1;
}

// A change copies the file the program holds open. When another program has put a new file
// under the name meanwhile (nutrimap-mkdb --force, say), that copy would put the old foods
// back over the new ones, so the change is refused and the new file left alone.
void FoodFile::CheckStillTheFile() const {
  struct stat named {};
  struct stat held {};
  if (::stat(path_.c_str(), &named) != 0 || ::fstat(fd_, &held) != 0 ||
      named.st_dev != held.st_dev || named.st_ino != held.st_ino)
    throw FoodFileError("the food file was replaced by another program: start again");
}

// Goes on with the new file: its descriptor replaces the old one.
void FoodFile::TakeOver(FileReplacement& replacement) {
  const int fd = replacement.ReleaseDescriptor();
  ::close(fd_);
  fd_ = fd;
  ++changes_;
}

long FoodFile::InsertFoodRecord(std::string_view text) {
  std::string record(text.substr(0, kRecord));
  record.resize(kRecord, ' ');
  CheckStillTheFile();
  const long m = EndMarkerRecord;
  const long p = InsertionPlace(record);
  const off_t length = ByteLength();
  const auto offset = [](long n) { return static_cast<off_t>(n - 1) * kRecord; };

  // In place, records p to m (the marker) would each move up one and the food would fill
  // record p; records beyond m + 1 (further marker copies, stray bytes) stay as they are.
  FileReplacement next(path_, FileReplacement::Existing::Replace, replacementCalls);
  next.CopyFrom(fd_, 0, offset(p));
  next.Write(record);
  next.CopyFrom(fd_, offset(p), offset(m + 1) - offset(p));
  if (length > offset(m + 2)) next.CopyFrom(fd_, offset(m + 2), length - offset(m + 2));
  next.Commit();
  TakeOver(next);
  EndMarkerRecord = m + 1;
  return p;
}

void FoodFile::DeleteFoodRecord(long h) {
  const long m = EndMarkerRecord;
  if (h < 1 || h >= m) throw std::out_of_range("record " + std::to_string(h) + " is no food");
  CheckStillTheFile();
  const off_t length = ByteLength();
  const auto offset = [](long n) { return static_cast<off_t>(n - 1) * kRecord; };

  // In place, records h + 1 to m would each move down one; record m keeps its marker, and
  // everything after it stays.
  FileReplacement next(path_, FileReplacement::Existing::Replace, replacementCalls);
  next.CopyFrom(fd_, 0, offset(h));
  next.CopyFrom(fd_, offset(h + 1), offset(m + 1) - offset(h + 1));
  next.CopyFrom(fd_, offset(m), length - offset(m));
  next.Commit();
  TakeOver(next);
  EndMarkerRecord = m - 1;
}

}  // namespace nutrimap
