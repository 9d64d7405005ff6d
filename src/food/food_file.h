// The food file: fixed 80-byte records, the foods in ascending byte order, then the
// end-of-data marker and possibly further copies of it. Read and written one record at a
// time by number (from 1); never loaded whole. Also the start-up check and the two endings
// the food file can cause.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace nutrimap {

class Console;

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
  // Writes the text, cut or padded with spaces to 80 bytes, as record n.
  void WriteFoodRecord(long n, std::string_view text);

  const std::string& LastRecord() const { return lastRecord_; }
  long RecordCount() const;

  // The record number of the first marker after the foods; foods are 1 to EndMarkerRecord-1.
  long EndMarkerRecord = 0;

 private:
  static constexpr int kRecord = 80;
  int fd_ = -1;
  std::string lastRecord_;
};

// Start-up failure: clears the screen, shows "CANT FIND CORRECT DIETFILE" with the last
// record read below it, waits 5 seconds and ends the program with a failure status. The
// reason goes with the ending, for the shell to show after the screen.
[[noreturn]] void FoodFileFailure(Console& console, const FoodFile& file,
                                  const std::string& reason);

// Checks that the marker record still adds up to MarkerSum; ends through HiddenMessageExit
// when it does not.
void VerifyMarkerSum(Console& console, FoodFile& file);

// Shows the integrity message on row 1 and ends the program with a failure status.
[[noreturn]] void HiddenMessageExit(Console& console);

}  // namespace nutrimap
