// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/record_sort.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <queue>

#include "food/food_record.h"
#include "platform/write_all.h"

namespace nutrimap {

namespace {

// Entries read back from a run at a time while merging: 43 KB a run.
constexpr size_t kBlockEntries = 512;

[[noreturn]] void Fail(const std::string& what) {
  throw RecordSortError("the sort's temporary file: " + what + ": " + std::strerror(errno));
}

bool DescriptionBefore(const char* a, const char* b) {
  return std::memcmp(a, b, kDescriptionLength) < 0;  // memcmp compares unsigned bytes
}

// A file in the temporary folder without a name: nothing is left behind, however the program
// ends.
int TemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  const int fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, its name removed at once.
  path += "/nutrimap-sort-XXXXXX";
  const int named = ::mkostemp(path.data(), O_CLOEXEC);
  if (named < 0) Fail("cannot be made in " + path.substr(0, path.rfind('/')));
  ::unlink(path.c_str());
  return named;
}

}  // namespace

RecordSort::RecordSort(size_t runRecords) : runRecords_(std::max<size_t>(runRecords, 1)) {}

RecordSort::~RecordSort() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordSort::Add(std::string_view record, uint32_t number) {
  if (run_.size() == runRecords_) Spill();
  Entry& entry = run_.emplace_back();
  std::memset(entry.record, ' ', sizeof entry.record);
  std::memcpy(entry.record, record.data(), std::min(record.size(), sizeof entry.record));
  entry.number = number;
  ++count_;
}

namespace {

bool EntryBefore(const char* aRecord, uint32_t aNumber, const char* bRecord, uint32_t bNumber) {
  if (DescriptionBefore(aRecord, bRecord)) return true;
  if (DescriptionBefore(bRecord, aRecord)) return false;
  return aNumber < bNumber;
}

}  // namespace

void RecordSort::Spill() {
  std::sort(run_.begin(), run_.end(), [](const Entry& a, const Entry& b) {
    return EntryBefore(a.record, a.number, b.record, b.number);
  });
  if (run_.empty()) return;
  if (fd_ < 0) fd_ = TemporaryFile();
  const uint64_t at = runs_.empty() ? 0 : runs_.back();
  const off_t offset = static_cast<off_t>(at * sizeof(Entry));
  if (!PWriteAll(fd_, run_.data(), run_.size() * sizeof(Entry), offset)) Fail("cannot be written");
  if (runs_.empty()) runs_.push_back(0);
  runs_.push_back(at + run_.size());
  run_.clear();
}

void RecordSort::Visit(const std::function<void(std::string_view, uint32_t)>& visit) {
  if (runs_.empty()) {
    // All in memory: one run, sorted where it is.
    std::sort(run_.begin(), run_.end(), [](const Entry& a, const Entry& b) {
      return EntryBefore(a.record, a.number, b.record, b.number);
    });
    for (const Entry& entry : run_)
      visit(std::string_view(entry.record, sizeof entry.record), entry.number);
    return;
  }
  if (!run_.empty()) {
    Spill();
    run_.shrink_to_fit();
  }
  // runs_ holds each run's first entry and, last, the end of the last run.
  struct Cursor {
    uint64_t next;  // the next entry of the file to read into the block
    uint64_t end;
    std::vector<Entry> block;
    size_t at = 0;
  };
  std::vector<Cursor> cursors;
  for (size_t r = 0; r + 1 < runs_.size(); ++r) cursors.push_back({runs_[r], runs_[r + 1], {}, 0});
  const auto fill = [this](Cursor& cursor) {
    const size_t entries =
        static_cast<size_t>(std::min<uint64_t>(kBlockEntries, cursor.end - cursor.next));
    cursor.block.resize(entries);
    cursor.at = 0;
    size_t done = 0;
    const size_t bytes = entries * sizeof(Entry);
    auto* into = reinterpret_cast<char*>(cursor.block.data());
    while (done < bytes) {
      const ssize_t got = ::pread(fd_, into + done, bytes - done,
                                  static_cast<off_t>(cursor.next * sizeof(Entry) + done));
      if (got < 0 && errno == EINTR) continue;
      if (got == 0) errno = EIO;  // shorter than what was written to it
      if (got <= 0) Fail("cannot be read again");
      done += static_cast<size_t>(got);
    }
    cursor.next += entries;
  };
  const auto after = [&cursors](size_t a, size_t b) {
    const Entry& x = cursors[a].block[cursors[a].at];
    const Entry& y = cursors[b].block[cursors[b].at];
    return EntryBefore(y.record, y.number, x.record, x.number);
  };
  std::priority_queue<size_t, std::vector<size_t>, decltype(after)> next(after);
  for (size_t c = 0; c < cursors.size(); ++c) {
    fill(cursors[c]);
    if (!cursors[c].block.empty()) next.push(c);
  }
  while (!next.empty()) {
    const size_t c = next.top();
    next.pop();
    Cursor& cursor = cursors[c];
    const Entry& entry = cursor.block[cursor.at];
    visit(std::string_view(entry.record, sizeof entry.record), entry.number);
    if (++cursor.at == cursor.block.size()) {
      if (cursor.next == cursor.end) continue;
      fill(cursor);
    }
    next.push(c);
  }
}

}  // namespace nutrimap
