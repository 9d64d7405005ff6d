// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The sort of records too many to hold: the order of the food file, records of one
// description in the order of their numbers, whether the records fit in one run or take many;
// nothing left in the temporary folder; a folder that takes no file refused with its reason.
#include "food/record_sort.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "food/food_import.h"
#include "food/food_record.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::Record;
using testing::TempFolder;

// TMPDIR set for the life of the object, and put back after.
class TemporaryFolderSetting {
 public:
  explicit TemporaryFolderSetting(const std::string& folder) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderSetting() {
    if (old_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

std::vector<std::pair<std::string, uint32_t>> Visited(RecordSort& sort) {
  std::vector<std::pair<std::string, uint32_t>> seen;
  sort.Visit([&seen](std::string_view record, uint32_t n) { seen.emplace_back(record, n); });
  return seen;
}

TEST(RecordSort, GivesTheFoodFilesOrderAndOneDescriptionsRecordsByTheirNumbers) {
  // Descriptions from a few words, so that many come twice or more; bytes above 127 sort
  // after the letters, as the food file keeps them; the values differ so that a record of a
  // description cannot pass for another of it.
  const std::vector<std::string> words = {"APPLE",
                                          "APPLES",
                                          "BREAD",
                                          "\x9c"
                                          "CAKE",
                                          "A",
                                          "Z"};
  std::mt19937 random(7);
  std::vector<std::pair<std::string, uint32_t>> added;
  for (uint32_t n = 1; n <= 500; ++n) {
    const std::string description =
        words[random() % words.size()] + (random() % 2 ? " " + words[random() % words.size()] : "");
    added.emplace_back(Record(description, std::to_string(random() % 1000)), 1000 - n);
  }
  // The order asked for, found another way: the records by their numbers, then a stable
  // sort by description alone.
  std::vector<std::pair<std::string, uint32_t>> expected = added;
  std::sort(expected.begin(), expected.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return RecordBefore(DescriptionOf(a.first), DescriptionOf(b.first));
  });
  for (const size_t run :
       {size_t{1}, size_t{3}, size_t{64}, size_t{499}, size_t{500}, RecordSort::kRunRecords}) {
    SCOPED_TRACE("runs of " + std::to_string(run));
    TempFolder folder;
    const TemporaryFolderSetting setting(folder.path().string());
    RecordSort sort(run);
    for (const auto& [record, n] : added) sort.Add(record, n);
    EXPECT_EQ(sort.Count(), added.size());
    EXPECT_EQ(Visited(sort), expected);
    EXPECT_EQ(Visited(sort), expected) << "a second visit";
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the temporary file has no name";
  }
  RecordSort none;
  EXPECT_TRUE(Visited(none).empty());
}

TEST(RecordSort, AFolderThatTakesNoFileIsNamedWhenARunMustGoThere) {
  TempFolder folder;
  const std::string missing = (folder.path() / "gone").string();
  const TemporaryFolderSetting setting(missing);
  RecordSort sort(2);
  sort.Add(Record("B"), 1);
  sort.Add(Record("A"), 2);
  // Two fit in memory: nothing was written.
  EXPECT_EQ(Visited(sort).front().first, Record("A"));
  try {
    sort.Add(Record("C"), 3);
    FAIL() << "a third record went nowhere";
  } catch (const RecordSortError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot be made in " + missing), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace nutrimap
