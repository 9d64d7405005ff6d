// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/nutrient_check.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <queue>
#include <string_view>
#include <utility>

#include "food/food_file.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"

namespace nutrimap {

namespace {

// Findings of one kind: the first kListedFindings as they come, then a count.
class Kind {
 public:
  explicit Kind(std::string more) : more_(std::move(more)) {}
  void Add(NutrientFinding finding) {
    if (listed_.size() < kListedFindings)
      listed_.push_back(std::move(finding));
    else
      ++unlisted_;
  }
  // More of the kind, past those listed.
  void Count(long more) { unlisted_ += more; }
  void AppendTo(std::vector<NutrientFinding>& findings) const {
    findings.insert(findings.end(), listed_.begin(), listed_.end());
    if (unlisted_ > 0) findings.push_back({0, 0, "", std::to_string(unlisted_) + " more " + more_});
  }

 private:
  std::string more_;
  std::vector<NutrientFinding> listed_;
  long unlisted_ = 0;
};

// The table's file, read a block at a time: its lines in order, each with where it starts,
// and any line again by where it starts.
class TableLines {
 public:
  explicit TableLines(int fd) : fd_(fd) {}
  ~TableLines() { ::close(fd_); }
  TableLines(const TableLines&) = delete;
  TableLines& operator=(const TableLines&) = delete;

  // Each line without its end (a line feed, or a carriage return and a line feed), its
  // number from 1 and its first byte's place. False, with errno, when the file cannot be
  // read.
  bool Each(const std::function<void(std::string_view, long, uint64_t)>& each) {
    std::string pending;  // the line begun in an earlier block
    uint64_t at = 0;      // where the file's next block starts
    uint64_t start = 0;   // where pending starts
    long line = 0;
    char block[1 << 16];
    for (;;) {
      const ssize_t got = ::pread(fd_, block, sizeof block, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) break;
      std::string_view rest(block, static_cast<size_t>(got));
      at += static_cast<uint64_t>(got);
      for (size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
        pending.append(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        Give(pending, ++line, start, each);
        start = at - rest.size();
        pending.clear();
      }
      pending.append(rest);
    }
    if (!pending.empty()) Give(pending, ++line, start, each);
    return true;
  }

  // The line that starts at offset, without its end; nothing where it cannot be read.
  std::optional<std::string> LineAt(uint64_t offset) {
    std::string line;
    char block[512];
    for (;;) {
      const ssize_t got =
          ::pread(fd_, block, sizeof block, static_cast<off_t>(offset + line.size()));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return std::nullopt;
      const std::string_view piece(block, static_cast<size_t>(got));
      const size_t end = piece.find('\n');
      line.append(piece.substr(0, end));
      if (got == 0 || end != std::string_view::npos) break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

 private:
  static void Give(std::string_view line, long number, uint64_t start,
                   const std::function<void(std::string_view, long, uint64_t)>& each) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line, number, start);
  }

  int fd_;
};

// The table's rows by description: a hash of it, the row's line and where that starts, and
// the foods of the food file holding it; open-addressed in slots of 24 bytes, sized once for
// the table's lines at most seven eighths full, so 27 to 55 bytes a row. Two descriptions of
// one hash are told apart by reading the earlier row's line again.
class RowKeys {
 public:
  struct Slot {
    uint64_t offset = 0;
    uint32_t hash = 0;
    uint32_t line = 0;  // from 2; 0 for an empty slot
    uint32_t foods = 0;
    uint32_t firstFood = 0;
  };

  RowKeys(TableLines& lines, const NutrientLineReader& reader, long rows)
      : lines_(lines), reader_(reader) {
    size_t size = 16;
    while (size * 7 < static_cast<size_t>(rows) * 8) size *= 2;
    slots_.resize(size);
  }

  // The slot of the row of this description; nullptr when there is none.
  Slot* Find(const std::string& description) {
    const uint64_t hash = std::hash<std::string_view>{}(description);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.line == 0) return nullptr;
      if (slot.hash == static_cast<uint32_t>(hash >> 32) && DescriptionAt(slot) == description)
        return &slot;
    }
  }

  // Remembers a row whose description Find did not find.
  void Add(const std::string& description, long line, uint64_t offset) {
    const uint64_t hash = std::hash<std::string_view>{}(description);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].line != 0) i = (i + 1) & mask;
    slots_[i] = {offset, static_cast<uint32_t>(hash >> 32),
                 static_cast<uint32_t>(std::min<long>(line, UINT32_MAX)), 0, 0};
  }

  std::string DescriptionAt(const Slot& slot) {
    const std::optional<std::string> line = lines_.LineAt(slot.offset);
    return line ? reader_.DescriptionOf(*line) : std::string();
  }

  const std::vector<Slot>& Slots() const { return slots_; }

 private:
  TableLines& lines_;
  const NutrientLineReader& reader_;
  std::vector<Slot> slots_;
};

// The rows of one kind that come first in the table, kListedFindings of them, and how many
// there are in all.
class FirstRows {
 public:
  void Add(const RowKeys::Slot& slot) {
    ++count_;
    first_.push(&slot);
    if (first_.size() > kListedFindings) first_.pop();
  }
  // Those rows in the table's order, then the count of the rest.
  void AppendTo(Kind& kind, RowKeys& keys,
                const std::function<NutrientFinding(const RowKeys::Slot&, std::string)>& finding) {
    std::vector<const RowKeys::Slot*> rows;
    for (; !first_.empty(); first_.pop()) rows.push_back(first_.top());
    std::reverse(rows.begin(), rows.end());
    for (const RowKeys::Slot* slot : rows) kind.Add(finding(*slot, keys.DescriptionAt(*slot)));
    kind.Count(count_ - static_cast<long>(rows.size()));
  }

 private:
  struct LaterLine {
    bool operator()(const RowKeys::Slot* a, const RowKeys::Slot* b) const {
      return a->line < b->line;
    }
  };
  long count_ = 0;
  std::priority_queue<const RowKeys::Slot*, std::vector<const RowKeys::Slot*>, LaterLine> first_;
};

}  // namespace

NutrientCheck CheckNutrientTable(const std::string& foodFile) {
  NutrientCheck check;
  std::string unreadable;
  const int fd = OpenNutrientTable(NutrientTablePath(foodFile), check.exists, unreadable);
  if (fd < 0) {
    if (check.exists) check.findings.push_back({0, 0, "", "cannot be read: " + unreadable});
    return check;
  }
  TableLines lines(fd);
  const auto cannotBeRead = [&check](const std::string& why) {
    check.rows = 0;
    check.findings = {{0, 0, "", "cannot be read: " + why}};
    return check;
  };

  // The lines counted first, so that the rows' slots are sized once.
  long count = 0;
  if (!lines.Each([&count](std::string_view, long, uint64_t) { ++count; }))
    return cannotBeRead(std::strerror(errno));
  if (count == 0) return cannotBeRead("is empty: no header line");

  NutrientLineReader reader;
  RowKeys keys(lines, reader, count);
  Kind unreadableLines("lines that cannot be read");
  const auto readBefore = [&keys](const std::string& description) {
    return keys.Find(description) != nullptr;
  };
  if (!lines.Each([&](std::string_view content, long line, uint64_t offset) {
        const std::optional<NutrientRow> row = reader.Take(content, line, readBefore);
        for (const NutrientProblem& problem : reader.TakeProblems())
          unreadableLines.Add({problem.line, 0, "", problem.reason});
        if (!row) return;
        keys.Add(row->description, line, offset);
        ++check.rows;
      }))
    return cannotBeRead(std::strerror(errno));
  if (!reader.Unreadable().empty()) return cannotBeRead(reader.Unreadable());

  FoodFile file;
  file.Open(foodFile, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
  Kind withoutRow("foods without a row");
  constexpr long kBlock = 4096;
  for (long first = 1; first < file.EndMarkerRecord; first += kBlock) {
    const long blockCount = std::min(kBlock, file.EndMarkerRecord - first);
    const std::string block = file.ReadFoodRecords(first, blockCount);
    for (long r = 0; r < blockCount; ++r) {
      const std::string key = DescriptionKey(
          std::string_view(block).substr(static_cast<size_t>(r) * kRecordLength, kRecordLength));
      RowKeys::Slot* slot = keys.Find(key);
      if (slot == nullptr) {
        withoutRow.Add({0, first + r, key, "no row in the nutrient table: nothing more is known"});
        continue;
      }
      if (slot->foods == 0)
        slot->firstFood = static_cast<uint32_t>(std::min<long>(first + r, UINT32_MAX));
      if (slot->foods < UINT32_MAX) ++slot->foods;
    }
  }
  // The rows without a food and those two foods share, each kind in the table's order.
  FirstRows withoutFoodRows;
  FirstRows sharedRows;
  for (const RowKeys::Slot& slot : keys.Slots()) {
    if (slot.line == 0) continue;
    if (slot.foods == 0) withoutFoodRows.Add(slot);
    if (slot.foods > 1) sharedRows.Add(slot);
  }
  Kind withoutFood("rows without a food");
  withoutFoodRows.AppendTo(withoutFood, keys, [](const RowKeys::Slot& slot, std::string key) {
    return NutrientFinding{slot.line, 0, std::move(key),
                           "no food of this description: the row is ignored"};
  });
  Kind shared("descriptions two foods share");
  sharedRows.AppendTo(shared, keys, [](const RowKeys::Slot& slot, std::string key) {
    return NutrientFinding{
        slot.line, slot.firstFood, std::move(key),
        std::to_string(slot.foods) + " foods share this description: the row is neither's"};
  });
  unreadableLines.AppendTo(check.findings);
  withoutFood.AppendTo(check.findings);
  shared.AppendTo(check.findings);
  withoutRow.AppendTo(check.findings);
  return check;
}

}  // namespace nutrimap
