#include "food/food_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  while (ReadFoodRecord(EndMarkerRecord) == EndMarker) {
    if (--EndMarkerRecord == 0)
      throw FoodFileError(path + ": holds no food, only end-of-data markers");
  }
  ++EndMarkerRecord;
}

long FoodFile::RecordCount() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
  return std::lrint(std::nearbyint(static_cast<double>(info.st_size) / kRecord));
}

std::string FoodFile::ReadFoodRecord(long n) {
  std::string record(kRecord, '\0');
  size_t got = 0;
  const off_t at = static_cast<off_t>(n - 1) * kRecord;
  while (n >= 1 && got < record.size()) {
    const ssize_t r = ::pread(fd_, record.data() + got, record.size() - got, at + got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw FoodFileError(std::string("reading the food file: ") + std::strerror(errno));
    if (r == 0) break;  // past the end: the rest stays zero bytes
    got += static_cast<size_t>(r);
  }
  lastRecord_ = record;
  return record;
}

void FoodFile::WriteFoodRecord(long n, std::string_view text) {
  std::string record(text.substr(0, kRecord));
  record.resize(kRecord, ' ');
  const off_t at = static_cast<off_t>(n - 1) * kRecord;
  if (!PWriteAll(fd_, record.data(), record.size(), at))
    throw FoodFileError(std::string("writing the food file: ") + std::strerror(errno));
}

}  // namespace nutrimap
