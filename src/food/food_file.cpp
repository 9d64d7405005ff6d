#include "food/food_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "food/food_file_settings.h"
#include "platform/write_all.h"

namespace nutrimap {

FoodFile::~FoodFile() {
  if (fd_ >= 0) ::close(fd_);
}

void FoodFile::Open(const std::string& path) {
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
  std::string block;
  for (long last = EndMarkerRecord; last >= 1;) {
    const long first = std::max(1L, last - kBlock + 1);
    block.assign(static_cast<size_t>(last - first + 1) * kRecord, '\0');
    ReadAt(static_cast<off_t>(first - 1) * kRecord, block);
    for (long n = last; n >= first; --n) {
      const std::string_view record(block.data() + (n - first) * kRecord, kRecord);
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

void FoodFile::ReadAt(off_t at, std::string& bytes) {
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t r = ::pread(fd_, bytes.data() + got, bytes.size() - got, at + got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw FoodFileError(std::string("reading the food file: ") + std::strerror(errno));
    if (r == 0) break;  // past the end: the rest stays zero bytes
    got += static_cast<size_t>(r);
  }
}

long FoodFile::RecordCount() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
  return std::lrint(std::nearbyint(static_cast<double>(info.st_size) / kRecord));
}

std::string FoodFile::ReadFoodRecord(long n) {
  std::string record(kRecord, '\0');
  if (n >= 1) ReadAt(static_cast<off_t>(n - 1) * kRecord, record);
  lastRecord_ = record;
  return record;
}

std::string FoodFile::ReadFoodRecords(long first, long count) {
  std::string records(static_cast<size_t>(std::max(count, 0L)) * kRecord, '\0');
  if (count <= 0) return records;
  if (first >= 1) ReadAt(static_cast<off_t>(first - 1) * kRecord, records);
  lastRecord_ = records.substr(records.size() - kRecord);
  return records;
}

void FoodFile::WriteFoodRecord(long n, std::string_view text) {
  std::string record(text.substr(0, kRecord));
  record.resize(kRecord, ' ');
  const off_t at = static_cast<off_t>(n - 1) * kRecord;
  if (!PWriteAll(fd_, record.data(), record.size(), at))
    throw FoodFileError(std::string("writing the food file: ") + std::strerror(errno));
}

}  // namespace nutrimap
