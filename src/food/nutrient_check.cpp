// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/nutrient_check.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <string_view>
#include <utility>

#include "base/counted.h"
#include "food/food_file.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"

namespace nutrimap {

namespace {

// Findings of one kind: the first kListedFindings as they come, then a count.
class Kind {
 public:
  // The kind's name after a count of one and of any other.
  Kind(std::string_view one, std::string_view many)
      : one_("more " + std::string(one)), many_("more " + std::string(many)) {}
  // Past the limit the finding itself is dropped and only the count grows, so a long run of
  // findings does not fill memory.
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
    if (unlisted_ > 0) findings.push_back({0, 0, "", Counted(unlisted_, one_, many_)});
  }

 private:
  std::string one_;
  std::string many_;
  std::vector<NutrientFinding> listed_;
  long unlisted_ = 0;
};

// The rows of one kind that come first in the table, kListedFindings of them, and how many
// there are in all.
class FirstRows {
 public:
  void Add(const IndexedNutrientTable::Slot& slot) {
    ++count_;
    first_.push(&slot);
    if (first_.size() > kListedFindings) first_.pop();
  }
  // Those rows in the table's order, then the count of the rest.
  void AppendTo(Kind& kind, IndexedNutrientTable& keys,
                const std::function<NutrientFinding(const IndexedNutrientTable::Slot&,
                                                    std::string)>& finding) {
    std::vector<const IndexedNutrientTable::Slot*> rows;
    // Draining gives the latest line first, hence the reversal. It also empties the heap, so
    // AppendTo works once.
    for (; !first_.empty(); first_.pop()) rows.push_back(first_.top());
    std::reverse(rows.begin(), rows.end());
    // Descriptions are fetched here, for the kept rows alone, rather than for every row passed to
    // Add.
    for (const IndexedNutrientTable::Slot* slot : rows)
      kind.Add(finding(*slot, keys.DescriptionAt(*slot)));
    kind.Count(count_ - static_cast<long>(rows.size()));
  }

 private:
  struct LaterLine {
    bool operator()(const IndexedNutrientTable::Slot* a,
                    const IndexedNutrientTable::Slot* b) const {
      return a->line < b->line;
    }
  };
  long count_ = 0;
  std::priority_queue<const IndexedNutrientTable::Slot*,
                      std::vector<const IndexedNutrientTable::Slot*>, LaterLine>
      first_;
};

}  // namespace

NutrientCheck CheckNutrientTable(const std::string& foodFile) {
  NutrientCheck check;
  Kind unreadableLines("line that cannot be read", "lines that cannot be read");
  // The callback holds a reference to unreadableLines, which is therefore declared before the
  // table and outlives it.
  IndexedNutrientTable keys(NutrientTablePath(foodFile), [&](const NutrientProblem& problem) {
    unreadableLines.Add({problem.line, 0, "", problem.reason});
  });
  check.exists = keys.Exists();
  if (!keys.Unreadable().empty())
    check.findings.push_back({0, 0, "", "cannot be read: " + keys.Unreadable()});
  if (!keys.Exists() || !keys.Unreadable().empty()) return check;
  check.rows = keys.Rows();

  FoodFile file;
  file.Open(foodFile, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
  Kind withoutRow("food without a row", "foods without a row");
  constexpr long kBlock = 4096;
  // Stops short of the end marker, which is no food. With the marker at record 5001 the blocks are
  // records 1 to 4096 and 4097 to 5000, the second holding 904.
  for (long first = 1; first < file.EndMarkerRecord; first += kBlock) {
    const long blockCount = std::min(kBlock, file.EndMarkerRecord - first);
    const std::string block = file.ReadFoodRecords(first, blockCount);
    for (long r = 0; r < blockCount; ++r) {
      const std::string key = DescriptionKey(
          std::string_view(block).substr(static_cast<size_t>(r) * kRecordLength, kRecordLength));
      IndexedNutrientTable::Slot* slot = keys.Find(key);
      if (slot == nullptr) {
        withoutRow.Add({0, first + r, key, "no row in the nutrient table: nothing more is known"});
        continue;
      }
      // Foods are walked in record order, so the one seen while the count is still zero is the
      // lowest-numbered food of this description.
      if (slot->foods == 0)
        slot->firstFood = static_cast<uint32_t>(std::min<long>(first + r, UINT32_MAX));
      // The count stops at its maximum; wrapping round to 0 would make a shared row look like one
      // without a food.
      if (slot->foods < UINT32_MAX) ++slot->foods;
    }
  }
  // The rows without a food and those two foods share, each kind in the table's order.
  FirstRows withoutFoodRows;
  FirstRows sharedRows;
  // This pass needs the finished counts, so it cannot start before the last block of foods has
  // been matched.
  for (const IndexedNutrientTable::Slot& slot : keys.Slots()) {
    if (slot.line == 0) continue;
    if (slot.foods == 0) withoutFoodRows.Add(slot);
    if (slot.foods > 1) sharedRows.Add(slot);
  }
  Kind withoutFood("row without a food", "rows without a food");
  withoutFoodRows.AppendTo(
      withoutFood, keys, [](const IndexedNutrientTable::Slot& slot, std::string key) {
        return NutrientFinding{slot.line, 0, std::move(key),
                               "no food of this description: the row is ignored"};
      });
  Kind shared("description two foods share", "descriptions two foods share");
  sharedRows.AppendTo(shared, keys, [](const IndexedNutrientTable::Slot& slot, std::string key) {
    return NutrientFinding{
        slot.line, slot.firstFood, std::move(key),
        std::to_string(slot.foods) + " foods share this description: the row is neither's"};
  });
  // The report's order is set by these calls, not by when findings arose: foods without a row were
  // gathered during the walk over the foods, yet come last.
  unreadableLines.AppendTo(check.findings);
  withoutFood.AppendTo(check.findings);
  shared.AppendTo(check.findings);
  withoutRow.AppendTo(check.findings);
  return check;
}

}  // namespace nutrimap
