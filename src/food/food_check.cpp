// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/char_sets.h"
#include "base/counted.h"
#include "base/cp437.h"
#include "base/number_text.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/food_portion.h"
#include "food/food_record.h"
#include "platform/descriptor.h"
#include "platform/plain_file.h"

namespace nutrimap {

namespace {

// Whole kcal of a value worked out from the columns.
std::string Kcal(double kcal) {
  return std::to_string(std::lround(kcal));
}

std::string CharacterShown(char c) {
  const auto code = static_cast<uint8_t>(c);
  if (code < 32 || code == 127) return "a control character (code " + std::to_string(code) + ")";
  return "'" + Cp437ToUtf8(std::string(1, c)) + "' (code " + std::to_string(code) + ")";
}

std::string Named(std::string_view description) {
  return std::string(TrimmedRight(description));
}

using FindingSink = std::function<void(const CheckFinding&)>;

// What one record holds that the program would not write itself.
void CheckRecord(long n, std::string_view record, const FindingSink& finding) {
  const std::string_view description = DescriptionOf(record);
  const std::string named = Named(description);
  for (char c : description) {
    if (LetterChars.find(c) == std::string_view::npos &&
        DigitChars.find(c) == std::string_view::npos) {
      finding({n, named, "its description holds a character no one can type: " + CharacterShown(c),
               CheckKind::Character});
      break;
    }
  }
  if (description.front() == ' ')
    finding({n, named, "its description begins with a space", CheckKind::Space});
  for (size_t k = 0; k < kFoodColumns.size(); ++k) {
    const ColumnSpan span = SpanOf(kFoodColumns[k]);
    const std::string field(FieldOf(record, kFoodColumns[k]));
    const bool separated = record[static_cast<size_t>(span.start - 2)] == ' ';
    const bool decimal = kFoodColumns[k] != FoodColumn::Energy;
    const bool digitsOnly =
        field.find_first_not_of(decimal ? " .0123456789" : " 0123456789") == std::string::npos;
    if (!separated || !digitsOnly || NormalisedNumberText(field, span.width) != field)
      finding({n, named,
               "its " + std::string(kFoodColumnNames[k]) + " column holds \"" + Cp437ToUtf8(field) +
                   "\", not a value as NUTRIMAP writes it",
               CheckKind::Column});
  }
  if (std::string energy = EnergyFinding(std::string(record)); !energy.empty())
    finding({n, named, energy, CheckKind::Energy});
}

bool SortsBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

// A column's value as the totals read it.
double ValueOf(const std::string& record, FoodColumn column) {
  return static_cast<double>(ReadThousandths(FieldOf(record, column))) / 1000;
}

// The foods seen so far, by their text without the portion: a 64-bit hash of it and the record
// holding it, open-addressed (16 bytes a slot, at most three quarters of the slots in use, so
// 21 to 43 bytes a food and 64 while growing). Two texts of one hash are told apart by reading
// the earlier record again; the record read last is kept, as a file of copies asks for it
// again and again.
class FoodTexts {
 public:
  struct Earlier {
    long record = 0;
    std::string description;
  };

  explicit FoodTexts(int fd) : fd_(fd), slots_(1024) {}

  // The earlier food of the same text, or nothing, and this one is remembered. Nothing too
  // when an earlier record could not be read again: then error holds the errno.
  std::optional<Earlier> Add(long record, std::string_view description) {
    const std::string_view text = WithoutPortion(description);
    const uint64_t hash = std::hash<std::string_view>{}(text);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.record == 0) {
        slot = {hash, record};
        if (++used_ * 4 > slots_.size() * 3) Grow();
        return std::nullopt;
      }
      if (slot.hash != hash) continue;
      const std::optional<std::string_view> earlier = DescriptionAt(slot.record);
      if (!earlier) return std::nullopt;
      if (WithoutPortion(*earlier) == text) return Earlier{slot.record, std::string(*earlier)};
    }
  }

  int error = 0;

 private:
  struct Slot {
    uint64_t hash = 0;
    long record = 0;  // from 1; 0 for an empty slot
  };

  void Grow() {
    std::vector<Slot> grown(slots_.size() * 2);
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : slots_) {
      if (slot.record == 0) continue;
      size_t i = slot.hash & mask;
      while (grown[i].record != 0) i = (i + 1) & mask;
      grown[i] = slot;
    }
    slots_ = std::move(grown);
  }

  // An earlier record's description, read again.
  std::optional<std::string_view> DescriptionAt(long record) {
    if (record != readRecord_) {
      readRecord_ = 0;
      read_.assign(kRecordLength, '\0');
      const off_t at = static_cast<off_t>(record - 1) * kRecordLength;
      size_t got = 0;
      while (got < read_.size()) {
        const ssize_t n =
            ::pread(fd_, read_.data() + got, read_.size() - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          error = n < 0 ? errno : EIO;  // no more bytes: the file shrank under us
          return std::nullopt;
        }
        got += static_cast<size_t>(n);
      }
      readRecord_ = record;
    }
    return DescriptionOf(read_);
  }

  int fd_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  std::string read_;
  long readRecord_ = 0;
};

}  // namespace

std::string EnergyFinding(const std::string& record) {
  const double kcal = ValueOf(record, FoodColumn::Energy);
  const double estimate = 4 * ValueOf(record, FoodColumn::Carbohydrate) +
                          9 * ValueOf(record, FoodColumn::Fat) +
                          4 * ValueOf(record, FoodColumn::Protein);
  const double off = std::fabs(estimate - kcal);
  if (off <= kEnergySlack || off * 100 <= kcal * kEnergyPercent) return {};
  std::string what = Kcal(kcal) + " kcal, but its protein, carbohydrate and fat give " +
                     Kcal(estimate) + " kcal at 4, 4 and 9 kcal a gram";
  if (kcal > 0) what += " (" + Kcal(off * 100 / kcal) + "% off)";
  return what;
}

FoodCheck CheckFoodFile(const std::string& path, const FindingSink& finding,
                        const std::function<std::optional<std::string>(int fd)>& refuse) {
  std::string refusal;
  const int fd = OpenPlainFile(path, refusal);
  if (fd < 0) throw FoodFileError(path + ": " + refusal);
  const Descriptor closing(fd);  // closed however the reading ends, a throwing sink included
  if (refuse) {
    if (const std::optional<std::string> reason = refuse(fd))
      throw FoodFileError(path + ": " + *reason);
  }
  const auto failed = [&path](int error) {
    return FoodFileError(path + ": " + std::strerror(error));
  };
  FoodCheck out;
  FoodTexts seen(fd);
  std::string previous;
  long records = 0;
  long markers = 0;  // the markers read since the last food
  long firstMarker = 0;
  std::string buffer(kRecordLength * 512, '\0');
  std::string pending;  // a record read only in part so far
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw failed(errno);
    if (got == 0) break;
    at += got;
    pending.append(buffer.data(), static_cast<size_t>(got));
    size_t used = 0;
    for (; used + kRecordLength <= pending.size(); used += kRecordLength) {
      const std::string_view record(pending.data() + used, kRecordLength);
      ++records;
      if (record == EndMarker) {
        if (markers++ == 0) firstMarker = records;
        continue;
      }
      if (markers > 0)
        finding(
            {firstMarker, "", "an end-of-data marker stands among the foods", CheckKind::Marker});
      markers = 0;
      CheckRecord(records, record, finding);
      if (!previous.empty() && SortsBefore(record, previous))
        finding({records, Named(DescriptionOf(record)),
                 "sorts before record " + std::to_string(records - 1) +
                     ": the foods are out of order, which F9 and F2 rely on",
                 CheckKind::Order});
      previous = record;
      const std::optional<FoodTexts::Earlier> same = seen.Add(records, DescriptionOf(record));
      if (!same && seen.error != 0) throw failed(seen.error);
      if (same) {
        // Two portions of one food are the user's own choice where each carries its weight
        // ("(1 CUP, 125G)" beside "(40G)"); a portion without one leaves nothing to tell them by.
        const bool identical = same->description == DescriptionOf(record);
        const bool weightless = !PortionOf(DescriptionOf(record)) || !PortionOf(same->description);
        if (identical || weightless)
          finding({records, Named(DescriptionOf(record)),
                   (identical ? "has the same description as record "
                              : "differs only in its portion from record ") +
                       std::to_string(same->record),
                   identical ? CheckKind::Same : CheckKind::Portion});
      }
    }
    pending.erase(0, used);
  }
  out.foods = records - markers;
  // The file's order: the one finding about a record known only now, then the file's own.
  if (out.foods > kListReach)
    finding({kListReach + 1, "",
             "this food and the " + Counted(out.foods - kListReach - 1, "after it", "after it") +
                 " lie past the list's reach (" + ListReachText() + " foods)",
             CheckKind::File});
  if (!pending.empty())
    finding({0, "",
             "the file ends with " + Counted(static_cast<long>(pending.size()),
                                             "byte that makes no whole record",
                                             "bytes that make no whole record"),
             CheckKind::File});
  if (markers == 0)
    finding({0, "",
             "the file does not end with the end-of-data marker: NUTRIMAP "
             "will not open it",
             CheckKind::File});
  else if (out.foods == 0)
    finding({0, "", "the file holds no food: NUTRIMAP will not open it", CheckKind::File});
  return out;
}

}  // namespace nutrimap
