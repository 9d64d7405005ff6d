// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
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
#include "food/food_record.h"
#include "platform/file_replacement.h"
#include "platform/instance_lock.h"
#include "platform/plain_file.h"
#include "platform/same_file.h"
#include "platform/write_target.h"

namespace nutrimap {

FoodFile::~FoodFile() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

bool MayNotWrite(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// The last record's number in a file of this many bytes: the length in records, a half
// rounded to the even neighbour, so a few stray bytes after the last marker are ignored and
// a long partial record is not.
long RecordsIn(off_t bytes) {
  return std::lrint(std::nearbyint(static_cast<double>(bytes) / kRecordLength));
}

}  // namespace

void FoodFile::Open(const std::string& path, Sharing sharing, Access access) {
  path_ = path;
  if (path.empty()) throw FoodFileError(std::string(": ") + kEmptyName);
  // Only a regular file is locked: anything else is refused below as no food file.
  struct stat target {};
  const bool exists = ::stat(path.c_str(), &target) == 0;
  // A named pipe or a device is refused before the open, which would wait on a pipe.
  if (exists && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
    throw FoodFileError(path + ": " + NotPlainFile(path).value_or("not a plain file"));
  locked_ = sharing == Sharing::Exclusive && exists && S_ISREG(target.st_mode);
  const auto open = [&](int flags) {
    return locked_ ? OpenLockedFile(path, flags) : ::open(path.c_str(), flags | O_CLOEXEC);
  };
  // Without O_CREAT: a missing food file is reported, never created.
  readOnly_ = access == Access::ReadOnly;
  fd_ = open(readOnly_ ? O_RDONLY : O_RDWR);
  if (fd_ < 0 && !readOnly_ && MayNotWrite(errno)) {
    readOnly_ = true;
    fd_ = open(O_RDONLY);
  }
  if (fd_ < 0 && errno == EWOULDBLOCK && locked_) {
    std::string real = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      real = resolved;
      std::free(resolved);
    }
    throw FoodFileInUse("another NUTRIMAP is already using the food file " + real);
  }
  if (fd_ < 0) throw FoodFileError(path + ": " + std::strerror(errno));
  // Read alone, a folder opens where it would not for writing.
  // Looked at again on the descriptor: a folder opens for reading alone, the name may lead
  // elsewhere by now, and a pipe read as a food file would look empty.
  struct stat opened {};
  if (::fstat(fd_, &opened) == 0)
    if (const auto refusal = NotPlainFile(opened)) throw FoodFileError(path + ": " + *refusal);
  const long records = RecordCount();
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
      const std::string_view record(block.data() + static_cast<size_t>(n - first) * kRecordLength,
                                    kRecordLength);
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

bool FoodFile::ReadOnly() const {
  return readOnly_ || !FolderTakesNewFile(path_);
}

long FoodFile::RecordCount() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
  return RecordsIn(info.st_size);
}

bool EndsWithFoodMarker(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const long last = RecordsIn(info.st_size);
  if (last == 0) return false;
  // A partial last record reads padded with zero bytes, as Open reads it.
  std::string record(kRecordLength, '\0');
  const off_t at = static_cast<off_t>(last - 1) * kRecordLength;
  size_t got = 0;
  while (got < record.size()) {
    const ssize_t n = ::pread(fd, record.data() + got, record.size() - got, at + got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return record == EndMarker;
}

std::string FoodFile::ReadRecords(long first, long count) {
  std::string bytes(static_cast<size_t>(count) * kRecordLength, '\0');
  size_t got = 0;
  const off_t at = static_cast<off_t>(first - 1) * kRecordLength;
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
  lastRecord_ = records.substr(records.size() - kRecordLength);
  return records;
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
      const char* other = block.data() + static_cast<size_t>(i - first) * kRecordLength;
      if (std::memcmp(record.data(), other, kRecordLength) >= 0) return i + 1;
    }
    last = first - 1;
  }
  return 1;
}

// A change copies the file the program holds open. When another program has put a new file
// under the name meanwhile (a copy, a move), that copy would put the old foods back over the
// new ones, so the change is refused and the new file left alone.
const char* FoodFile::ChangeRefusal() const {
  if (ReadOnly()) return kFoodFileReadOnly;
  struct stat held {};
  if (::fstat(fd_, &held) == 0 && held.st_nlink > 1) return kFoodFileLinked;
  return nullptr;
}

void FoodFile::CheckChangeable() const {
  if (const char* refusal = ChangeRefusal()) throw FoodFileRefusal(refusal);
  if (!NamesFile(path_, fd_)) throw FoodFileRefusal(kFoodFileReplaced);
}

// Builds the new file beside the one held open and puts it in place, then goes on with it:
// its descriptor, locked before the file took the name when the program holds the lock,
// replaces the old one, whose lock goes with it. The replacement checks that the name still
// leads to the file held open up to the instant it is replaced; when another program put a
// file there meanwhile, the change is refused and that file left as it is.
void FoodFile::Replace(const std::function<void(FileReplacement&)>& build) {
  try {
    TargetChecks checks;
    checks.expected = fd_;
    FileReplacement next(path_, FileReplacement::Existing::Replace, replacementCalls, checks);
    build(next);
    if (locked_)
      next.CommitLocked();
    else
      next.Commit();
    ::close(fd_);
    fd_ = next.ReleaseDescriptor();
  } catch (const FileReplaceError& error) {
    if (error.kind == FileReplaceError::Kind::Changed) throw FoodFileRefusal(kFoodFileReplaced);
    throw;
  }
  ++changes_;
}

long FoodFile::InsertFoodRecord(std::string_view text) {
  std::string record(text.substr(0, kRecordLength));
  record.resize(kRecordLength, ' ');
  CheckChangeable();
  const long m = EndMarkerRecord;
  const long p = InsertionPlace(record);
  const off_t length = ByteLength();
  const auto offset = [](long n) { return static_cast<off_t>(n - 1) * kRecordLength; };

  // In place, records p to m (the marker) would each move up one and the food would fill
  // record p; records beyond m + 1 (further marker copies, stray bytes) stay as they are.
  Replace([&](FileReplacement& next) {
    next.CopyFrom(fd_, 0, offset(p));
    next.Write(record);
    next.CopyFrom(fd_, offset(p), offset(m + 1) - offset(p));
    if (length > offset(m + 2)) next.CopyFrom(fd_, offset(m + 2), length - offset(m + 2));
  });
  EndMarkerRecord = m + 1;
  return p;
}

void FoodFile::DeleteFoodRecord(long h) {
  const long m = EndMarkerRecord;
  if (h < 1 || h >= m) throw std::out_of_range("record " + std::to_string(h) + " is no food");
  CheckChangeable();
  const off_t length = ByteLength();
  const auto offset = [](long n) { return static_cast<off_t>(n - 1) * kRecordLength; };

  // In place, records h + 1 to m would each move down one; record m keeps its marker, and
  // everything after it stays.
  Replace([&](FileReplacement& next) {
    next.CopyFrom(fd_, 0, offset(h));
    next.CopyFrom(fd_, offset(h + 1), offset(m + 1) - offset(h + 1));
    next.CopyFrom(fd_, offset(m), length - offset(m));
  });
  EndMarkerRecord = m - 1;
}

}  // namespace nutrimap
