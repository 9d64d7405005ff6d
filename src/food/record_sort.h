// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Sorting food records too many to hold: records are gathered in runs of a bounded size, each
// run sorted and written to a temporary file that has no name (gone when the sort is), and
// the runs merged as they are read back, a block of each at a time. Memory is one run and a
// block a run, whatever the number of records. Each record carries a number of its caller's
// (where it came from), which orders records of one description.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nutrimap {

// The temporary file could not be made, written or read again; the text says why.
struct RecordSortError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RecordSort {
 public:
  // Records held before a run goes to the temporary file: 84 bytes each, 5.5 MB a run.
  static constexpr size_t kRunRecords = 1 << 16;
  explicit RecordSort(size_t runRecords = kRunRecords);
  ~RecordSort();
  RecordSort(const RecordSort&) = delete;
  RecordSort& operator=(const RecordSort&) = delete;

  // An 80-byte record and its number. Throws RecordSortError.
  void Add(std::string_view record, uint32_t number);
  size_t Count() const { return count_; }

  // Every record added, in the food file's order of descriptions (their bytes as unsigned
  // codes) and, among records of one description, in the order of their numbers; as often
  // as asked. Throws RecordSortError.
  void Visit(const std::function<void(std::string_view record, uint32_t number)>& visit);

 private:
  struct Entry {
    char record[80];
    uint32_t number;
  };
  void Spill();

  size_t runRecords_;
  std::vector<Entry> run_;
  std::vector<uint64_t> runs_;  // each spilled run's first entry in the temporary file
  size_t count_ = 0;
  int fd_ = -1;
};

}  // namespace nutrimap
