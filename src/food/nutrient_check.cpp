// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/nutrient_check.h"

#include <algorithm>
#include <map>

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
  void AppendTo(std::vector<NutrientFinding>& findings) const {
    findings.insert(findings.end(), listed_.begin(), listed_.end());
    if (unlisted_ > 0) findings.push_back({0, 0, "", std::to_string(unlisted_) + " more " + more_});
  }

 private:
  std::string more_;
  std::vector<NutrientFinding> listed_;
  long unlisted_ = 0;
};

}  // namespace

NutrientCheck CheckNutrientTable(const std::string& foodFile) {
  NutrientCheck check;
  const NutrientTable table = NutrientTable::ForFoodFile(foodFile);
  check.exists = table.Exists();
  if (!table.Exists()) return check;
  check.rows = static_cast<long>(table.Rows().size());
  if (!table.Unreadable().empty()) {
    check.findings.push_back({0, 0, "", "cannot be read: " + table.Unreadable()});
    return check;
  }
  Kind unreadable("lines that cannot be read");
  for (const NutrientProblem& problem : table.Problems())
    unreadable.Add({problem.line, 0, "", problem.reason});

  FoodFile file;
  file.Open(foodFile, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
  Kind withoutRow("foods without a row");
  Kind shared("descriptions two foods share");
  // How many foods hold each row's description, and the first of them.
  std::map<std::string, std::pair<long, long>> held;
  constexpr long kBlock = 4096;
  std::string previous;
  for (long first = 1; first < file.EndMarkerRecord; first += kBlock) {
    const long count = std::min(kBlock, file.EndMarkerRecord - first);
    const std::string block = file.ReadFoodRecords(first, count);
    for (long r = 0; r < count; ++r) {
      const std::string key = DescriptionKey(
          std::string_view(block).substr(static_cast<size_t>(r) * kRecordLength, kRecordLength));
      if (table.Find(key) == nullptr) {
        withoutRow.Add({0, first + r, key, "no row in the nutrient table: nothing more is known"});
        continue;
      }
      auto& [foods, firstFood] = held[key];
      if (foods++ == 0) firstFood = first + r;
    }
  }
  Kind withoutFood("rows without a food");
  for (const NutrientRow& row : table.Rows()) {
    const auto found = held.find(row.description);
    if (found == held.end())
      withoutFood.Add(
          {row.line, 0, row.description, "no food of this description: the row is ignored"});
    else if (found->second.first > 1)
      shared.Add({row.line, found->second.second, row.description,
                  std::to_string(found->second.first) +
                      " foods share this description: the row is neither's"});
  }
  unreadable.AppendTo(check.findings);
  withoutFood.AppendTo(check.findings);
  shared.AppendTo(check.findings);
  withoutRow.AppendTo(check.findings);
  return check;
}

}  // namespace nutrimap
