// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/cp437.h"
#include "base/trim.h"
#include "diet/diet_list.h"
#include "platform/descriptor.h"
#include "platform/file_replacement.h"

namespace nutrimap {
namespace {

constexpr off_t kWrittenBytes = off_t{kDietRecordsWritten} * kDietLineLength;
constexpr size_t kReadBytes = size_t{kDietRecordsRead} * kDietLineLength;

// Opens for reading without waiting on a device or pipe that happens to bear the name.
int OpenForReading(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

std::filesystem::path DietFilePath(const std::filesystem::path& folder, const std::string& name) {
  const std::string file(TrimmedRight(name));
  // The name is typed in the PC's characters; the file system's names are UTF-8, as the
  // directory listing reads them (a pound sign is "£", not the byte 156).
  return folder / Cp437ToUtf8(file + ".DIE");
}

std::string DietFileBytes(const DietState& diet) {
  std::string bytes;
  bytes.reserve(kWrittenBytes);
  for (const std::string& line : diet.DietList) {
    std::string record = line;
    record.resize(kDietLineLength, ' ');
    bytes += record;
  }
  return bytes;
}

void WriteDietFile(const std::filesystem::path& path, const DietState& diet, const FileCalls& calls,
                   const TargetChecks& checks) {
  FileReplacement replacement(path.string(), FileReplacement::Existing::Replace, calls, checks);
  replacement.Write(DietFileBytes(diet));
  // The old file's tail comes from the very file that was checked and is replaced.
  const int old = replacement.TargetDescriptor();
  if (old >= 0) {
    struct stat status {};
    if (::fstat(old, &status) != 0) throw FileReplaceError("cannot read " + path.string(), errno);
    if (status.st_size > kWrittenBytes)
      replacement.CopyFrom(old, kWrittenBytes, status.st_size - kWrittenBytes);
  }
  replacement.Commit();
}

std::optional<std::array<std::string, kDietRecordsRead>> ReadDietFile(
    const std::filesystem::path& path) {
  const Descriptor file(OpenForReading(path));
  if (file.get() < 0) return std::nullopt;
  return ReadDietFile(file.get());
}

std::optional<std::array<std::string, kDietRecordsRead>> ReadDietFile(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::string bytes(kReadBytes, '\0');
  size_t got = 0;
  while (got < kReadBytes) {
    const ssize_t n = ::pread(fd, bytes.data() + got, kReadBytes - got, got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return DietRecordsOf(bytes);
}

std::array<std::string, kDietRecordsRead> DietRecordsOf(std::string_view bytes) {
  std::array<std::string, kDietRecordsRead> records;
  for (size_t n = 0; n < records.size(); ++n) {
    const size_t at = n * kDietLineLength;
    records[n] = std::string(at < bytes.size() ? bytes.substr(at, kDietLineLength) : "");
    records[n].resize(kDietLineLength, '\0');
  }
  return records;
}

void PutDietFileBytes(DietState& diet, std::string_view bytes) {
  PutDietRecords(diet, DietRecordsOf(bytes));
}

void PutDietRecords(DietState& diet, const std::array<std::string, kDietRecordsRead>& records) {
  for (int n = 0; n < kDietRecordsRead; ++n)
    diet.DietList[n] = records[n] > "    " ? records[n] : BlankDietLine();
  diet.DietList[kSpareSlot] = BlankDietLine();
}

}  // namespace nutrimap
