// The record store behind the food list: a file of 80-byte records, the foods sorted byte by
// byte, closed by the end-of-data marker and any spare copies of it. Records are read and
// written one at a time by number, from 1, so the file is never held in memory. How the
// program ends when the file is unusable lives in food_file_endings.h.
#pragma once

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace nutrimap {

// A food file that cannot be opened or is not a food file; its text says why.
struct FoodFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class FoodFile {
 public:
  FoodFile() = default;
  ~FoodFile();
  FoodFile(const FoodFile&) = delete;
  FoodFile& operator=(const FoodFile&) = delete;

  // Opens the file for reading and writing and finds EndMarkerRecord. A missing file is not
  // created. Throws FoodFileError when the file is missing, empty, has no food or does not
  // end with the marker.
  void Open(const std::string& path);

  // Record n (from 1); a record past the end reads as 80 zero bytes. Kept as LastRecord().
  std::string ReadFoodRecord(long n);
  // Records first to first + count - 1 in one read, as ReadFoodRecord gives each; the last
  // of them is kept as LastRecord().
  std::string ReadFoodRecords(long first, long count);
  // Writes the text, cut or padded with spaces to 80 bytes, as record n.
  void WriteFoodRecord(long n, std::string_view text);

  const std::string& LastRecord() const { return lastRecord_; }
  long RecordCount() const;

  // The record number of the first marker after the foods; foods are 1 to EndMarkerRecord-1.
  long EndMarkerRecord = 0;

 private:
  static constexpr int kRecord = 80;
  // Reads the bytes at the offset; those past the end of the file are left as they were.
  void ReadAt(off_t at, std::string& bytes);
  int fd_ = -1;
  std::string lastRecord_;
};

}  // namespace nutrimap
