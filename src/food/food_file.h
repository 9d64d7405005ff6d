// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The record store behind the food list: a file of 80-byte records, the foods sorted byte by
// byte, closed by the end-of-data marker and any spare copies of it. Records are read and
// written one at a time by number, from 1, so the file is never held in memory. How the
// program ends when the file is unusable lives in food_file_endings.h.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"

namespace nutrimap {

class FileReplacement;

// A food file that cannot be opened or is not a food file; its text says why.
struct FoodFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Another program has the same food file open, through this path or another one.
struct FoodFileInUse : FoodFileError {
  using FoodFileError::FoodFileError;
};

// A change refused before anything was written; the text is the user's message as it is.
struct FoodFileRefusal : FoodFileError {
  using FoodFileError::FoodFileError;
};
inline constexpr const char* kFoodFileReadOnly = "THE FOODFILE IS READ-ONLY";
inline constexpr const char* kFoodFileLinked = "THE FOODFILE HAS MORE THAN ONE NAME (A HARD LINK)";
inline constexpr const char* kFoodFileReplaced =
    "THE FOODFILE WAS REPLACED BY ANOTHER PROGRAM: START AGAIN";

class FoodFile {
 public:
  FoodFile() = default;
  ~FoodFile();
  FoodFile(const FoodFile&) = delete;
  FoodFile& operator=(const FoodFile&) = delete;

  // Whether the opening keeps other programs off the file. The program does: two programs
  // would replace the file under each other. The lock is on the food file's own descriptor
  // (platform/instance_lock.h), and every new file a change puts in its place is locked
  // before it takes the name. Readers such as tests need not lock.
  enum class Sharing { Shared, Exclusive };
  // Writable opens for writing where it may and for reading alone where it may not (the
  // file's mode, a read-only mount); ReadOnly never writes.
  enum class Access { Writable, ReadOnly };

  // Opens the file and finds EndMarkerRecord. A missing file is not created. Throws
  // FoodFileError when the file is missing, empty, has no food or does not end with the
  // marker; with Exclusive, FoodFileInUse when another program holds the same file, through
  // whatever path or link.
  void Open(const std::string& path, Sharing sharing = Sharing::Shared,
            Access access = Access::Writable);

  // Whether the foods cannot be changed: the file was opened for reading alone, or its
  // folder takes no new file (a change makes one there).
  bool ReadOnly() const;
  // Why no change may be made, as the user is told it (kFoodFileReadOnly, or kFoodFileLinked
  // for a file with more than one name: a change's new file would take only one of them and
  // part the foods of the names without a word); nullptr when changes may be made.
  const char* ChangeRefusal() const;

  // Record n (from 1); a record past the end reads as 80 zero bytes. Kept as LastRecord().
  std::string ReadFoodRecord(long n);
  // Records first to first + count - 1 in one read, as ReadFoodRecord gives each; the last
  // of them is kept as LastRecord().
  std::string ReadFoodRecords(long first, long count);

  // Stores a food at its sorted place, after any equal record, moves the later records and
  // the marker up one and returns the food's record number. The new file is built beside
  // the old one and renamed over it, so a crash leaves the whole old or the whole new file;
  // its bytes are those that moving the records in place would give. On failure
  // (FileReplaceError, FoodFileError) the file and EndMarkerRecord are unchanged; a file that
  // is read-only, or that another program put in place of the one opened, is refused
  // (FoodFileRefusal).
  long InsertFoodRecord(std::string_view record);
  // Removes food h (1 <= h < EndMarkerRecord): the records after it, up to and including
  // the marker, move down one; the file keeps its length and ends with one more marker
  // copy. Built and failing like InsertFoodRecord; std::out_of_range for a record that is
  // no food.
  void DeleteFoodRecord(long h);
  // The system calls the two changes make, so tests can fail them.
  FileCalls replacementCalls;

  // The name the file was opened by.
  const std::string& Path() const { return path_; }
  const std::string& LastRecord() const { return lastRecord_; }
  // How many changes (insertions, deletions) this object has made to the file: a
  // copy of records read before a change may no longer hold what the file does.
  long Changes() const { return changes_; }
  long RecordCount() const;

  // The record number of the first marker after the foods; foods are 1 to EndMarkerRecord-1.
  long EndMarkerRecord = 0;

 private:
  // Records first to first + count - 1 as one text, zero bytes past the end.
  std::string ReadRecords(long first, long count);
  long InsertionPlace(std::string_view record);
  off_t ByteLength() const;
  void CheckChangeable() const;
  void Replace(const std::function<void(FileReplacement&)>& build);

  std::string path_;
  int fd_ = -1;
  bool locked_ = false;    // fd_ holds the program's lock on the file
  bool readOnly_ = false;  // fd_ is open for reading alone
  std::string lastRecord_;
  long changes_ = 0;
};

// Whether the open file fd ends as a food file does: its last record, counted as
// FoodFile::Open counts the records, is the end-of-data marker. This is what tells a food
// file from any other file whatever its name. False when fd cannot be read.
bool EndsWithFoodMarker(int fd);

}  // namespace nutrimap
