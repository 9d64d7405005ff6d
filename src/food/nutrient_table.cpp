// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/nutrient_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/cp437.h"
#include "base/text_lines.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/food_record.h"
#include "platform/descriptor.h"
#include "platform/file_replacement.h"

namespace nutrimap {

namespace {

// Reads, lays out and replaces the tab-separated table of nutrient amounts kept beside a food
// file, its rows tied to foods by description alone. One line reader parses for both forms of
// table: one holds the text and all rows, the other only hashes and offsets, reading a line again
// when it is asked for. The reader must be given the header first, since it tells what each later
// cell means. Changes to foods and table go in two steps, rows that fit old and new foods before
// the food file changes and the full table after it, so that a stop in between leaves rows missing
// rather than wrong.
constexpr std::string_view kDescriptionColumn = "description";
constexpr std::string_view kSourceColumn = "source";

// A cell as a description or source may hold it: no tab or line break (they would split the
// line), which the writer turns into spaces.
std::string CellText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

// The suffix goes on the resolved path, not the one given. Reading and both ways of changing a
// table take the path from here, so they agree on which file it is.
std::string NutrientTablePath(const std::string& foodFile) {
  return ResolveLinks(foodFile) + std::string(kNutrientTableSuffix);
}

// A record and a bare description give the same key, as the description is a record's first
// kDescriptionLength bytes and the padding on its right is trimmed. Making a key of a key changes
// nothing, so callers may do it again freely. Descriptions that differ only past that length are
// one key.
std::string DescriptionKey(std::string_view recordOrDescription) {
  std::string_view text = recordOrDescription.substr(
      0, std::min<size_t>(recordOrDescription.size(), kDescriptionLength));
  return std::string(TrimmedRight(text));
}

std::string NutrientValueText(double value) {
  char text[64];
  // Four decimals at most, then the idle ones go: 1.5 is printed "1.5000" and ends as "1.5", 20 is
  // printed "20.0000" and ends as "20". The point stops the stripping, so the zero of 20 stays. A
  // value such as -0.00001 comes down to "-0", which is written as plain 0.
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string out(text);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

std::string ShownAmount(double value) {
  if (value == 0) return "0";
  // Fewer decimals the greater the amount, about three digits in all: 123.4 shows as 123, 45.67 as
  // 45.7, 3.14159 as 3.14 and 0.1234 as 0.123. A tiny amount shows as 0.000, which tells it from a
  // true zero, returned above as 0.
  const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : value >= 1 ? 2 : 3;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::optional<std::vector<size_t>> NutrientsListed(std::string_view list, std::string& unknown) {
  std::vector<size_t> listed;
  std::string name;
  // One step past the end stands for a closing comma, so the last name is taken like the others.
  // Empty names are passed over, a name given twice is listed twice, and one unknown name refuses
  // the whole list.
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] != ',') {
      name += list[i];
      continue;
    }
    if (const std::string trimmed(Trimmed(name)); !trimmed.empty()) {
      const std::optional<size_t> n = NutrientNamed(trimmed);
      if (!n) {
        unknown = trimmed;
        return std::nullopt;
      }
      listed.push_back(*n);
    }
    name.clear();
  }
  return listed;
}

std::string NutrientHeaderLine() {
  std::string line = std::string(kDescriptionColumn) + "\t" + std::string(kSourceColumn);
  // The nutrients stand in the order of kNutrients, the order in which NutrientRowLine writes a
  // row's values; the two must change together.
  for (const Nutrient& nutrient : kNutrients) line += "\t" + std::string(nutrient.key);
  return line + "\n";
}

std::string NutrientRowLine(const NutrientRow& row) {
  std::string line = CellText(Cp437ToUtf8(row.description)) + "\t" + CellText(row.source);
  for (const std::optional<double>& value : row.values) {
    line += '\t';
    // An unknown value leaves its cell empty, while a known zero is written as 0. The tab is
    // written either way, as a row with fewer cells than the header is refused when read.
    if (value) line += NutrientValueText(*value);
  }
  return line + "\n";
}

bool KnowsAny(const NutrientValues& values) {
  for (const auto& value : values)
    if (value) return true;
  return false;
}

NutrientValues Scaled(const NutrientValues& values, double factor) {
  NutrientValues out;
  // An unknown value stays unknown rather than becoming 0.
  for (size_t n = 0; n < values.size(); ++n)
    if (values[n]) out[n] = *values[n] * factor;
  return out;
}

NutrientValues SumOf(const std::vector<NutrientPart>& parts) {
  NutrientValues out;
  for (size_t n = 0; n < kNutrientCount; ++n) {
    double sum = 0;
    // A sum is known only where every part knows its value, and no parts at all give nothing
    // known. Parts of 2 by factor 1.5 and 4 by factor 0.5 give 5; if the second value were unknown
    // the result would be empty, not 3, which would pass for the whole amount.
    bool known = !parts.empty();
    for (const NutrientPart& part : parts) {
      if (part.values == nullptr || !(*part.values)[n]) {
        known = false;
        break;
      }
      sum += *(*part.values)[n] * part.factor;
    }
    if (known) out[n] = sum;
  }
  return out;
}

NutrientTable NutrientTable::ForFoodFile(const std::string& foodFile) {
  return FromFile(NutrientTablePath(foodFile));
}

// Tells three outcomes apart: a descriptor, which the caller must close; -1 with exists false,
// where there is no such file and why is left alone; and -1 with exists true and the reason in
// why.
int OpenNutrientTable(const std::string& path, bool& exists, std::string& why) {
  // O_NONBLOCK: a named pipe put in the table's place is refused below, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  exists = fd >= 0 || errno != ENOENT;
  if (fd < 0) {
    if (exists) why = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  // Asked of the open descriptor, not the path, so that the file checked is the very one that will
  // be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    why = "is no plain file";
    return -1;
  }
  return fd;
}

IndexedNutrientTable::IndexedNutrientTable(
    const std::string& path, const std::function<void(const NutrientProblem&)>& problem) {
  // The descriptor stays open as long as the object, since every row looked up is read from it
  // again. A failure after this point empties the slots and the count, so that a table read in
  // part answers as one without rows and gives its reason.
  fd_ = OpenNutrientTable(path, exists_, unreadable_);
  if (fd_ < 0) return;
  const auto cannotBeRead = [this](std::string why) {
    unreadable_ = std::move(why);
    rows_ = 0;
    slots_.clear();
  };
  // The lines counted first, so that the slots are sized once.
  long lines = 0;
  if (!EachLine([&lines](std::string_view, long, uint64_t) { ++lines; })) {
    cannotBeRead(std::strerror(errno));
    return;
  }
  if (lines == 0) {
    cannotBeRead("is empty: no header line");
    return;
  }
  // A power of two, so that a mask picks the slot, and at most seven eighths full: 100 lines step
  // from 16 through 32 and 64 to 128, as 64 * 7 is 448, below 800, and 128 * 7 is 896. The slots
  // left empty matter, for Find stops only at a match or an empty one.
  size_t size = 16;
  while (size * 7 < static_cast<size_t>(lines) * 8) size *= 2;
  slots_.resize(size);
  const auto readBefore = [this](const std::string& description) {
    return Find(description) != nullptr;
  };
  if (!EachLine([&](std::string_view content, long line, uint64_t offset) {
        const std::optional<NutrientRow> row = reader_.Take(content, line, readBefore);
        for (const NutrientProblem& each : reader_.TakeProblems()) problem(each);
        if (!row) return;
        // Added only once the reader has accepted the row, so the first good row of a description
        // stands and a later one is reported as a second. A row refused for a bad amount is not
        // indexed and does not bar a good one further down.
        Add(row->description, line, offset);
        ++rows_;
      })) {
    cannotBeRead(std::strerror(errno));
    return;
  }
  if (!reader_.Unreadable().empty()) cannotBeRead(reader_.Unreadable());
}

IndexedNutrientTable::~IndexedNutrientTable() {
  if (fd_ >= 0) ::close(fd_);
}

bool IndexedNutrientTable::EachLine(
    const std::function<void(std::string_view, long, uint64_t)>& each) {
  const auto give = [&each](std::string_view line, long number, uint64_t start) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line, number, start);
  };
  std::string pending;  // the line begun in an earlier block
  uint64_t at = 0;      // where the file's next block starts
  uint64_t start = 0;   // where pending starts
  long line = 0;
  std::vector<char> block(1 << 16);
  for (;;) {
    // Reading at an offset of its own leaves the descriptor's position alone. That matters because
    // the callback may itself read from the same descriptor, as Find does to compare descriptions
    // while the rows are being indexed.
    const ssize_t got = ::pread(fd_, block.data(), block.size(), static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    std::string_view rest(block.data(), static_cast<size_t>(got));
    at += static_cast<uint64_t>(got);
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
      pending.append(rest.substr(0, end));
      rest.remove_prefix(end + 1);
      give(pending, ++line, start);
      // The next line starts where the unread rest of the block does. In a first block holding
      // "a", a line feed, "bc" and a line feed, at is 5 and the rest is 3 bytes after the first
      // line, so the second starts at 2. A line running on into another block keeps the start it
      // had.
      start = at - rest.size();
      pending.clear();
    }
    pending.append(rest);
  }
  // A last line without a line feed still counts; a file that ends with one gives no empty line
  // after it.
  if (!pending.empty()) give(pending, ++line, start);
  return true;
}

std::optional<std::string> IndexedNutrientTable::LineAt(uint64_t offset) {
  std::string line;
  char block[512];
  for (;;) {
    // The length gathered so far gives the next place to read, which holds because the carriage
    // return is taken off only after the loop. The file's end closes a line as a line feed does,
    // and only a failed read gives nothing.
    const ssize_t got = ::pread(fd_, block, sizeof block, static_cast<off_t>(offset + line.size()));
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

// The hash's low bits choose where to start and its upper 32 are kept in the slot, so the file is
// read only where those agree; the description read there settles it. The description must already
// be a key, as it is not trimmed here. A line number of 0 marks an empty slot, which no row can
// have.
IndexedNutrientTable::Slot* IndexedNutrientTable::Find(std::string_view description) {
  if (slots_.empty()) return nullptr;
  const uint64_t hash = std::hash<std::string_view>{}(description);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.line == 0) return nullptr;
    if (slot.hash == static_cast<uint32_t>(hash >> 32) && DescriptionAt(slot) == description)
      return &slot;
  }
}

// Neither looks for a row of the same description nor makes room: the caller has done both. The
// line number is capped to fit its field rather than wrapped, since a wrapped 0 would make the
// slot look empty.
void IndexedNutrientTable::Add(const std::string& description, long line, uint64_t offset) {
  const uint64_t hash = std::hash<std::string_view>{}(description);
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].line != 0) i = (i + 1) & mask;
  slots_[i] = {offset, static_cast<uint32_t>(hash >> 32),
               static_cast<uint32_t>(std::min<long>(line, UINT32_MAX)), 0, 0};
}

std::string IndexedNutrientTable::DescriptionAt(const Slot& slot) {
  const std::optional<std::string> line = LineAt(slot.offset);
  // A line that can no longer be read gives an empty description, which equals no food's key.
  return line ? reader_.DescriptionOf(*line) : std::string();
}

std::optional<NutrientRow> IndexedNutrientTable::RowAt(const Slot& slot) {
  const std::optional<std::string> line = LineAt(slot.offset);
  if (!line) return std::nullopt;
  std::optional<NutrientRow> row =
      reader_.Take(*line, slot.line, [](const std::string&) { return false; });
  reader_.TakeProblems();  // a line changed since: no row, and no finding either
  return row;
}

NutrientTable NutrientTable::FromFile(const std::string& path) {
  NutrientTable table;
  const int fd = OpenNutrientTable(path, table.exists_, table.unreadable_);
  if (fd < 0) return table;
  std::string text;
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      table.unreadable_ = std::strerror(errno);
      break;
    }
    if (got == 0) break;
    text.append(block, static_cast<size_t>(got));
  }
  ::close(fd);
  // A text cut short by a failed read is not parsed: the table then has its reason and no rows,
  // rather than the first part of them.
  if (table.unreadable_.empty()) table.Read(text);
  return table;
}

NutrientTable NutrientTable::FromText(std::string_view text) {
  NutrientTable table;
  table.exists_ = true;
  table.Read(text);
  return table;
}

void NutrientTable::Read(std::string_view text) {
  text_ = std::string(text);
  long lines = 0;
  NutrientLineReader reader;
  const auto readBefore = [this](const std::string& description) {
    return index_.count(description) != 0;
  };
  ForEachLine(text, [&](std::string_view content, int number) {
    lines = number;
    std::optional<NutrientRow> row = reader.Take(content, number, readBefore);
    for (NutrientProblem& problem : reader.TakeProblems()) problems_.push_back(std::move(problem));
    if (!row) return;
    // The size before the push is the index the row is about to get, and the description must be
    // copied here before the row is moved away.
    index_.emplace(row->description, rows_.size());
    rows_.push_back(std::move(*row));
    // Kept in step with rows_, one span a row, for LineOf to find by the same index. Offsets
    // rather than views, because the text parsed is the caller's and text_ is a copy of the same
    // bytes.
    lines_.emplace_back(static_cast<size_t>(content.data() - text.data()), content.size());
  });
  unreadable_ = reader.Unreadable();
  if (lines == 0) unreadable_ = "is empty: no header line";
}

std::optional<NutrientRow> NutrientLineReader::Take(
    std::string_view content, long line,
    const std::function<bool(const std::string&)>& readBefore) {
  if (!unreadable_.empty()) return std::nullopt;
  const std::vector<std::string_view> cells = SplitAt(content, '\t');
  if (line == 1) {
    ReadHeader(cells);
    return std::nullopt;
  }
  // A blank line is passed over in silence; it has to be caught before the cell count, which it
  // could not meet.
  if (content.empty()) return std::nullopt;
  if (cells.size() != columns_.size()) {
    problems_.push_back({line, std::to_string(cells.size()) + " cells where the header names " +
                                   std::to_string(columns_.size())});
    return std::nullopt;
  }
  NutrientRow row;
  row.line = line;
  row.description = DescriptionKey(Utf8ToCp437(cells[descriptionAt_]));
  row.source = std::string(cells[sourceAt_]);
  std::string wrong;
  for (size_t c = 0; c < cells.size() && wrong.empty(); ++c) {
    // Minus one marks the description, the source and columns of no known nutrient, none of which
    // is read as an amount. An empty cell leaves the value unknown. The loop ends at the first bad
    // amount, which refuses the whole row.
    if (columns_[c] < 0 || cells[c].empty()) continue;
    const std::optional<double> value = ParseDecimal(cells[c]);
    if (!value || !std::isfinite(*value))
      wrong = std::string(kNutrients[static_cast<size_t>(columns_[c])].key) + " \"" +
              std::string(cells[c]) + "\" is no amount";
    else
      row.values[static_cast<size_t>(columns_[c])] = *value;
  }
  if (row.description.empty()) wrong = "no description";
  // A food's description holds only what a user can type: a row of another never matches.
  if (wrong.empty() && !IsTypableText(row.description))
    wrong = "\"" + Cp437ToUtf8(row.description) +
            "\" is no food's description: capitals, digits and the typable signs";
  // Asked last, when nothing else is wrong, since for the indexed table the answer can mean
  // reading an earlier line again.
  if (wrong.empty() && readBefore(row.description))
    wrong = "a second row for \"" + Cp437ToUtf8(row.description) + "\"";
  if (!wrong.empty()) {
    problems_.push_back({line, wrong});
    return std::nullopt;
  }
  return row;
}

// Finds the key as Take does but parses no amounts, so comparing descriptions stays cheap. The
// header must have been read; a line whose cells do not match it gives an empty string.
std::string NutrientLineReader::DescriptionOf(std::string_view content) const {
  const std::vector<std::string_view> cells = SplitAt(content, '\t');
  if (cells.size() != columns_.size() || descriptionAt_ >= cells.size()) return "";
  return DescriptionKey(Utf8ToCp437(cells[descriptionAt_]));
}

std::vector<NutrientProblem> NutrientLineReader::TakeProblems() {
  // The list is left empty, so each problem is handed out once.
  return std::exchange(problems_, {});
}

// Columns may stand in any order: columns_ holds for each the index of its nutrient, or -1. An
// unknown name costs only its own column, whereas a name given twice, or a missing description or
// source, leaves the meaning of the rows open and makes the whole table unreadable.
void NutrientLineReader::ReadHeader(const std::vector<std::string_view>& cells) {
  std::vector<bool> seen(kNutrientCount, false);
  bool hasDescription = false;
  bool hasSource = false;
  for (size_t c = 0; c < cells.size(); ++c) {
    const std::string_view name = cells[c];
    columns_.push_back(-1);
    if (name == kDescriptionColumn || name == kSourceColumn) {
      bool& has = name == kDescriptionColumn ? hasDescription : hasSource;
      if (has) unreadable_ = "line 1: two columns " + std::string(name);
      has = true;
      (name == kDescriptionColumn ? descriptionAt_ : sourceAt_) = c;
      continue;
    }
    size_t n = 0;
    while (n < kNutrientCount && kNutrients[n].key != name) ++n;
    if (n == kNutrientCount) {
      problems_.push_back({1, "column \"" + std::string(name) + "\" is no nutrient"});
      continue;
    }
    if (seen[n]) unreadable_ = "line 1: two columns " + std::string(name);
    seen[n] = true;
    columns_.back() = static_cast<int>(n);
  }
  if (unreadable_.empty() && (!hasDescription || !hasSource))
    unreadable_ = "line 1: the header names no description or no source column";
  // With the table unreadable its one reason is enough, and the problems of single columns are
  // dropped.
  if (!unreadable_.empty()) problems_.clear();
}

std::string_view NutrientTable::LineOf(const NutrientRow& row) const {
  // The row's place in rows_ gives its line, so the row must be one of this table's own, as Find
  // returns it, and not a copy.
  const auto [start, length] = lines_.at(static_cast<size_t>(&row - rows_.data()));
  return std::string_view(text_).substr(start, length);
}

std::string NutrientTable::TextWithout(const NutrientRow& row) const {
  const std::string_view line = LineOf(row);
  const size_t start = static_cast<size_t>(line.data() - text_.data());
  // The line's end goes with it: a line feed, or a carriage return and a line feed.
  const size_t end = text_.find('\n', start + line.size());
  // A last line without a line feed has nothing after it, so the text simply ends where the row
  // began.
  return text_.substr(0, start) + (end == std::string::npos ? "" : text_.substr(end + 1));
}

const NutrientRow* NutrientTable::Find(std::string_view description) const {
  // The key is made here, so a whole record may be passed as well as a description. The pointer
  // returned leads into rows_ and is good no longer than the table.
  const auto found = index_.find(DescriptionKey(description));
  return found == index_.end() ? nullptr : &rows_[found->second];
}

std::optional<double> NutrientTable::Value(std::string_view description, size_t nutrient) const {
  const NutrientRow* row = Find(description);
  // The index is tested before it is used. No row, no such nutrient and an unknown value all come
  // back as the same empty answer.
  if (row == nullptr || nutrient >= kNutrientCount) return std::nullopt;
  return row->values[nutrient];
}

std::string NutrientTableText(const std::vector<NutrientRow>& rows) {
  std::string text = NutrientHeaderLine();
  for (const NutrientRow& row : rows) text += NutrientRowLine(row);
  return text;
}

void WriteNutrientTable(const std::string& tablePath, const std::vector<NutrientRow>& rows) {
  WriteNutrientTable(tablePath, NutrientTableText(rows));
}

namespace {

// What a table's replacement checks on the very file it replaces, besides its lock: never
// a food file, be it the working folder's NUTRDB, the one beside the table, or any file
// ending with the end-of-data marker (a table's name made a link to one).
TargetChecks TableChecks() {
  TargetChecks checks;
  checks.guarded = {std::string(FoodFileName)};
  checks.guardedBeside = {std::string(FoodFileName)};
  checks.refuseContent = [](int fd) -> std::optional<std::string> {
    if (!EndsWithFoodMarker(fd)) return std::nullopt;
    return "a food file, not a nutrient table";
  };
  return checks;
}

}  // namespace

void WriteNutrientTable(const std::string& tablePath, std::string_view bytes) {
  FileReplacement file(tablePath, FileReplacement::Existing::Replace, FileCalls{}, TableChecks());
  file.Write(bytes);
  file.Commit();
}

RecordsByDescription FoodsNamed(FoodFile& file, const std::set<std::string>& keys) {
  RecordsByDescription found;
  constexpr long kBlock = 4096;
  for (long first = 1; first < file.EndMarkerRecord; first += kBlock) {
    // The end marker's record is itself no food: with it at 5000, the blocks start at 1 and 4097
    // and hold 4096 and 903 records.
    const long count = std::min(kBlock, file.EndMarkerRecord - first);
    const std::string block = file.ReadFoodRecords(first, count);
    for (long r = 0; r < count; ++r) {
      const std::string_view record =
          std::string_view(block).substr(static_cast<size_t>(r) * kRecordLength, kRecordLength);
      std::string key = DescriptionKey(record);
      // The record is copied, as the view leads into a block that is gone after this round.
      if (keys.count(key) != 0) found[std::move(key)].emplace_back(record);
    }
  }
  return found;
}

RecordsByDescription FoodsNamed(const std::string& path, const std::set<std::string>& keys) {
  try {
    FoodFile file;
    file.Open(path, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
    return FoodsNamed(file, keys);
  } catch (const FoodFileError&) {
    return {};  // no food file: no food of the old file can take a row
  }
}

RecordsByDescription FoodsNamed(const std::vector<std::string>& records,
                                const std::set<std::string>& keys) {
  RecordsByDescription found;
  for (const std::string& record : records) {
    std::string key = DescriptionKey(record);
    if (keys.count(key) != 0) found[std::move(key)].push_back(record);
  }
  return found;
}

std::set<std::string> KeysOf(const std::vector<NutrientRow>& rows) {
  std::set<std::string> keys;
  for (const NutrientRow& row : rows) keys.insert(DescriptionKey(row.description));
  return keys;
}

// Sorts the new rows into what may stand before the food file changes and what must wait. With A
// for a new food, B unchanged and C a new amount for an old food, before holds A and B and after
// all three. An empty part of the result means that step writes nothing.
TableChange PlanTableChange(std::vector<NutrientRow> rows, const NutrientTable& old,
                            const RecordsByDescription& oldFoods,
                            const RecordsByDescription& newFoods) {
  // Static because foodsOf returns a reference, which must outlive the call.
  static const std::vector<std::string> kNone;
  const auto foodsOf = [](const RecordsByDescription& foods,
                          const std::string& key) -> const std::vector<std::string>& {
    const auto found = foods.find(key);
    return found == foods.end() ? kNone : found->second;
  };
  // Each row is laid out once; a row of the old table is compared by the line it was read
  // from (a line laid out otherwise, by hand, counts as another row: the safe side).
  std::string after = NutrientHeaderLine();
  std::string before = after;
  bool held = false;
  bool known = false;
  for (NutrientRow& row : rows) {
    row.description = DescriptionKey(row.description);
    const std::vector<std::string>& now = foodsOf(newFoods, row.description);
    // A row of a name two foods share could be either's: neither gets it.
    if (now.size() > 1) continue;
    known = known || KnowsAny(row.values);
    const std::string line = NutrientRowLine(row);
    const std::vector<std::string>& was = foodsOf(oldFoods, row.description);
    const NutrientRow* oldRow = old.Find(row.description);
    // A row may go first if no old food has its description, or if the old foods' records and the
    // row's line are both the same as now. Whole records are compared, so a food whose other
    // fields changed holds its row back too.
    if (was.empty() ||
        (was == now && oldRow != nullptr && std::string(old.LineOf(*oldRow)) + "\n" == line))
      before += line;
    else
      held = true;
    after += line;
  }
  TableChange change;
  // Where there is no table and no amount is known, none is created.
  if (!old.Exists() && !known) return change;
  if (!old.Exists() || before != old.Text()) change.before = std::move(before);
  if (held) change.after = std::move(after);
  return change;
}

TableChange DroppingRowOf(const NutrientTable& table, std::string_view description) {
  TableChange change;
  // Only the step before the food file's change is set, so the row is gone before its food is.
  // Without such a row the table is not written at all.
  if (const NutrientRow* row = table.Find(description)) change.before = table.TextWithout(*row);
  return change;
}

void ChangeWithNutrientTable(const std::string& foodFile, const NutrientTable& old,
                             const TableChange& change,
                             const std::function<void()>& changeFoodFile) {
  const std::string path = NutrientTablePath(foodFile);
  if (change.before) WriteNutrientTable(path, *change.before);
  try {
    changeFoodFile();
  } catch (...) {
    // The food file is as it was: so is its table, as far as that can be done.
    if (change.before) {
      try {
        if (old.Exists() && !old.Text().empty()) {
          WriteNutrientTable(path, old.Text());
        } else if (!old.Exists()) {
          ::unlink(path.c_str());
        }
      } catch (const FileReplaceError&) {
        // The rows left are right for the old foods or belong to none: no food is misled.
      }
    }
    // The caller gets the failure of the food file's change, even where putting the table back
    // failed as well.
    throw;
  }
  // Reached only once the food file has changed. If this write fails the rows written first
  // remain, and those held back are missing.
  if (change.after) WriteNutrientTable(path, *change.after);
}

namespace {

// The old food file's records read in step with a new file's rows, both in description order
// (the descriptions' 56 columns, their bytes as unsigned codes), a block at a time.
class FoodsInStep {
 public:
  explicit FoodsInStep(const std::string& path) {
    try {
      file_.Open(path, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
    } catch (const FoodFileError&) {
      return;  // no food file: no food of the old file can take a row
    }
    open_ = true;
    // An old file out of order cannot be read in step: every description unknown.
    std::string previous;
    for (long n = 1; ordered_ && n < file_.EndMarkerRecord; ++n) {
      const std::string_view description = DescriptionOf(At(n));
      // Equal neighbours are in order, since foods may share a description. The previous one is
      // copied because the next read may replace the block it lies in.
      ordered_ = previous <= description;
      previous.assign(description);
    }
  }

  // The old file's records of a description, in file order; nothing where it cannot be told
  // (the old file or the descriptions asked for out of order).
  std::optional<std::vector<std::string>> Of(std::string_view description) {
    if (!open_) return std::vector<std::string>{};
    // The place in the file only moves forward, so descriptions must be asked for in strictly
    // rising order. After BREAD, neither APPLE nor BREAD again can be answered. That is not the
    // same as an empty list, which says that no old food has the name.
    if (!ordered_ || (asked_ && description <= last_)) return std::nullopt;
    asked_ = true;
    last_.assign(description);
    while (next_ < file_.EndMarkerRecord && DescriptionOf(At(next_)) < description) ++next_;
    std::vector<std::string> found;
    for (; next_ < file_.EndMarkerRecord && DescriptionOf(At(next_)) == description; ++next_)
      found.emplace_back(At(next_));
    return found;
  }

 private:
  std::string_view At(long n) {
    constexpr long kBlock = 4096;
    // The block starts at the record asked for, so reading forward loads a new one only when the
    // last is used up, and going back to record 1 after the order check loads afresh. A view
    // returned here is good until the next call.
    if (block_.empty() || n < first_ || n >= first_ + kBlock) {
      first_ = n;
      block_ = file_.ReadFoodRecords(n, std::min(kBlock, file_.EndMarkerRecord - n));
    }
    return std::string_view(block_).substr(static_cast<size_t>(n - first_) * kRecordLength,
                                           kRecordLength);
  }

  FoodFile file_;
  bool open_ = false;
  bool ordered_ = true;
  bool asked_ = false;
  std::string last_;
  long next_ = 1;
  long first_ = 0;
  std::string block_;
};

// Whether bytes handed on piece by piece are a file's bytes from its start, read as they come.
class SameBytes {
 public:
  // Without a descriptor nothing can be the same, and no read is tried.
  explicit SameBytes(int fd) : fd_(fd), same_(fd >= 0) {}
  void Take(std::string_view bytes) {
    std::string read(bytes.size(), '\0');
    size_t got = 0;
    while (same_ && got < read.size()) {
      const ssize_t n =
          ::pread(fd_, read.data() + got, read.size() - got, static_cast<off_t>(at_ + got));
      if (n < 0 && errno == EINTR) continue;
      // The file ending early is a difference just as a failed read is, and ends the loop.
      if (n <= 0) same_ = false;
      got += n > 0 ? static_cast<size_t>(n) : 0;
    }
    same_ = same_ && read == bytes;
    at_ += bytes.size();
  }
  // Whether the file holds those bytes and no more.
  bool Whole() const {
    struct stat info {};
    // The size is compared too, as a file that goes on after matching bytes is another table.
    return same_ && ::fstat(fd_, &info) == 0 && static_cast<uint64_t>(info.st_size) == at_;
  }

 private:
  int fd_;
  bool same_;
  uint64_t at_ = 0;
};

}  // namespace

// Does the work of PlanTableChange and ChangeWithNutrientTable without holding the rows. They are
// asked for up to three times, to compare and for each of two writes, and must come the same each
// time, in description order where the old foods are to be matched. False means mayWrite refused,
// with nothing changed yet.
bool ChangeWithNutrientRows(const std::string& foodFile, const NutrientRowsWithFoods& rows,
                            const std::function<bool()>& mayWrite,
                            const std::function<void()>& changeFoodFile) {
  const std::string path = NutrientTablePath(foodFile);
  IndexedNutrientTable old(path, [](const NutrientProblem&) {});
  bool exists = false;
  std::string why;
  // Held open to the end: the comparison reads the old table through it, and so does the copy that
  // puts it back if the food file's change fails.
  const int oldFd = OpenNutrientTable(path, exists, why);
  const Descriptor closing(oldFd);
  // Each row as PlanTableChange lays it out, and whether it may stand before the food file
  // changes: its description held by no old food, or by the same one record with the same line.
  // Once the food file has changed (lookUp false) every row stands.
  const auto plan =
      [&](bool lookUp,
          const std::function<void(const NutrientRow&, const std::string& line, bool before)>&
              each) {
        std::optional<FoodsInStep> oldFoods;
        if (lookUp) oldFoods.emplace(foodFile);
        rows([&](const NutrientRow& given, std::string_view record) {
          NutrientRow row = given;
          row.description = DescriptionKey(row.description);
          const std::string line = NutrientRowLine(row);
          if (!oldFoods) return each(row, line, true);
          // Where the old foods cannot be told the answer is empty and the row is held back, so an
          // old file out of order only moves rows to the second write.
          const std::optional<std::vector<std::string>> was = oldFoods->Of(DescriptionOf(record));
          bool before = false;
          if (was && was->empty()) {
            before = true;
          } else if (was && was->size() == 1 && was->front() == record) {
            IndexedNutrientTable::Slot* slot = old.Find(row.description);
            const std::optional<std::string> oldLine =
                slot != nullptr ? old.LineOf(*slot) : std::nullopt;
            before = oldLine && *oldLine + "\n" == line;
          }
          each(row, line, before);
        });
      };
  const std::string header = NutrientHeaderLine();
  // Compares the table the first write would make with the one on disk as the lines come, keeping
  // neither whole.
  SameBytes unchanged(oldFd);
  unchanged.Take(header);
  bool held = false;
  bool known = false;
  plan(true, [&](const NutrientRow& row, const std::string& line, bool before) {
    known = known || KnowsAny(row.values);
    if (before)
      unchanged.Take(line);
    else
      held = true;
  });
  // If the disk holds rows A and B and only a new C is held back, the bytes match and the first
  // write is skipped. Without a table, one is begun only if some amount is known.
  const bool writeBefore = exists ? !unchanged.Whole() : known;
  const bool writeAfter = held && (exists || known);
  // Asked once for both writes and before either, and not at all when the table needs no change.
  if ((writeBefore || writeAfter) && !mayWrite()) return false;
  const auto write = [&](bool before) {
    FileReplacement table(path, FileReplacement::Existing::Replace, FileCalls{}, TableChecks());
    table.Write(header);
    // The flag also says whether to look up the old foods. The first write must, while the food
    // file is still the old one; the second takes every row.
    plan(before, [&table](const NutrientRow&, const std::string& line, bool stands) {
      if (stands) table.Write(line);
    });
    table.Commit();
  };
  if (writeBefore) write(true);
  try {
    changeFoodFile();
  } catch (...) {
    // The food file is as it was: so is its table, as far as that can be done.
    if (writeBefore) {
      try {
        struct stat info {};
        if (oldFd >= 0 && ::fstat(oldFd, &info) == 0 && info.st_size > 0) {
          FileReplacement table(path, FileReplacement::Existing::Replace, FileCalls{},
                                TableChecks());
          // Copied as bytes, not laid out again from parsed rows, so lines that could not be read
          // come back too.
          table.CopyFrom(oldFd, 0, info.st_size);
          table.Commit();
        } else if (!exists) {
          ::unlink(path.c_str());
        }
      } catch (const FileReplaceError&) {
        // The rows left are right for the old foods or belong to none: no food is misled.
      }
    }
    throw;
  }
  if (writeAfter) write(false);
  return true;
}

}  // namespace nutrimap
