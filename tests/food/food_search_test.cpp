// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/trim.h"
#include "kit_run.h"
#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::MarkerRecord;
using testing::NumberedFoodFile;
using testing::NumberedFoodName;
using testing::ProgramRun;
using testing::Record;
using testing::TempFolder;

// The records of a food file in memory, read the way the food file reads them.
RecordReader ReaderOf(const std::string& bytes) {
  return [bytes](long n) {
    const size_t at = static_cast<size_t>(n - 1) * 80;
    std::string record = at < bytes.size() ? bytes.substr(at, 80) : "";
    record.resize(80, '\0');
    return record;
  };
}

long EndMarkerOf(const std::string& bytes) {
  return static_cast<long>(bytes.size() / 80);
}

// A reader that counts its reads.
struct CountingReader {
  RecordReader inner;
  long reads = 0;
  RecordReader Reader() {
    return [this](long n) {
      ++reads;
      return inner(n);
    };
  }
};

// The reads a halving search over `foods` foods may take: ceil(log2(foods + 1)).
long MostReads(long foods) {
  long reads = 0;
  for (long left = foods; left > 0; left /= 2) ++reads;
  return reads;
}

TEST(SearchResult, LandsOnTheFirstFoodBeginningWithTheKeyOrTheFirstAfterIt) {
  struct Case {
    int foods;
    std::string key;
    long want;
  };
  const Case cases[] = {
      // Whole descriptions, among them those the old halving steps missed by one.
      {20, NumberedFoodName(20), 20},
      {20, NumberedFoodName(9), 9},
      {33, NumberedFoodName(33), 33},
      {500, NumberedFoodName(500), 500},
      {20, NumberedFoodName(1), 1},
      {20, NumberedFoodName(10), 10},
      {1, NumberedFoodName(1), 1},
      {20, "", 1},
      // A key below every description (no food begins with a space): the first food.
      {20, " FOOD 0005", 1},
      // A key above every description: the last food.
      {20, "ZZZ", 20},
      {500, "ZZZ", 500},
      {1, "ZZZ", 1},
      // No food begins with the key: the first food greater than it.
      {20, "FOOD 0010A", 11},
      {20, "FOOD 0003A", 4},
      {500, "FOOD 0249A", 250},
      // A file without foods: record 1, as for an empty key.
      {0, "FOOD", 1},
  };
  for (const Case& c : cases) {
    const std::string file = NumberedFoodFile(c.foods);
    CountingReader counted{ReaderOf(file)};
    EXPECT_EQ(SearchResult(c.key, EndMarkerOf(file), counted.Reader()), c.want)
        << c.foods << " foods, key \"" << c.key << "\"";
    EXPECT_LE(counted.reads, MostReads(c.foods)) << c.foods << " foods, key \"" << c.key << "\"";
  }
}

TEST(SearchResult, EveryDescriptionLeadsToItsFoodWhateverTheFileSize) {
  for (const int foods : {1, 2, 3, 20, 21, 33, 499, 500, 2400}) {
    const std::string file = NumberedFoodFile(foods);
    const RecordReader read = ReaderOf(file);
    for (int food = 1; food <= foods; ++food)
      ASSERT_EQ(SearchResult(NumberedFoodName(food), foods + 1, read), food)
          << food << " of " << foods;
  }
}

// The key's landing found by reading every food: the first whose description begins with
// the key, else the first greater than it, else the last.
long LandingByScan(std::string_view key, const std::string& bytes) {
  const long foods = EndMarkerOf(bytes) - 1;
  for (long n = 1; n <= foods; ++n)
    if (bytes.compare(static_cast<size_t>(n - 1) * 80, key.size(), key) >= 0) return n;
  return foods;
}

TEST(SearchResult, EveryBundledDescriptionAndFirstWordLeadsToAFoodBeginningWithIt) {
  const std::string bytes = testing::ReadWholeFile(testing::BundledFoodFile());
  const long marker = EndMarkerOf(bytes);
  ASSERT_GT(marker, 1000);
  const RecordReader read = ReaderOf(bytes);
  for (long n = 1; n < marker; ++n) {
    const std::string description(TrimmedRight(bytes.substr(static_cast<size_t>(n - 1) * 80, 56)));
    const long found = SearchResult(description, marker, read);
    ASSERT_EQ(read(found).substr(0, 56), bytes.substr(static_cast<size_t>(n - 1) * 80, 56))
        << description;
    // The first word (up to a space or comma) leads to the first food that begins with it.
    const std::string word = description.substr(0, description.find_first_of(" ,"));
    const long first = SearchResult(word, marker, read);
    ASSERT_TRUE(read(first).starts_with(word)) << word;
    ASSERT_EQ(first, LandingByScan(word, bytes)) << word;
  }
  // Keys no food begins with land where the scan says.
  for (const std::string key : {"BLUEBERRIES, Z", "SALMON, ATLANTIC, FARMED, ZZ", "AAA", "ZZZ",
                                "CHEESE,", " BREAD", "MILK, Q"})
    EXPECT_EQ(SearchResult(key, marker, read), LandingByScan(key, bytes)) << key;
}

TEST(SearchResult, AKeyLeadsToTheFirstDescriptionBeginningWithIt) {
  // Records 8 to 13 begin with BREAD; the first probe, record 10, is one of them.
  std::string file;
  for (int i = 1; i <= 7; ++i) file += Record("APPLE " + std::to_string(i));
  for (int i = 1; i <= 6; ++i) file += Record("BREAD " + std::to_string(i));
  for (int i = 1; i <= 7; ++i) file += Record("CHEESE " + std::to_string(i));
  file += MarkerRecord();
  const RecordReader read = ReaderOf(file);
  EXPECT_EQ(SearchResult("BREAD", 21, read), 8);
  EXPECT_EQ(SearchResult("BREAD 5", 21, read), 12);
  EXPECT_EQ(SearchResult("B", 21, read), 8);
  // Every record from 1 begins with the key: the walk back ends on record 1.
  EXPECT_EQ(SearchResult("", 21, read), 1);
  std::string same;
  for (int i = 1; i <= 20; ++i) same += Record("BREAD " + std::to_string(100 + i));
  same += MarkerRecord();
  EXPECT_EQ(SearchResult("BREAD", 21, ReaderOf(same)), 1);
}

class SearchScreen : public ::testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override { folder.Write("NUTRDB", NumberedFoodFile(300)); }
};

TEST_F(SearchScreen, TheFoundFoodIsHighlightedOnRow10AndTheRowsAreClearedAgain) {
  struct Case {
    const char* keys;
    long top;    // the record on list row 1
    int barRow;  // screen row of the bar
  };
  const Case cases[] = {
      {"F9 \"FOOD 0150\" Enter", 141, 11},
      {"F9 \"food 0150\" Enter", 141, 11},  // typed in lower case
      {"F9 \"FOOD 0005\" Enter", 1, 6},
      {"F9 \"ZZ\" Enter", 281, 21},        // above every food: the last food on row 20
      {"F9 \"X\" Backspace Enter", 1, 2},  // changed but empty: record 1
  };
  for (const Case& c : cases) {
    ProgramRun run;
    RunProgram(run, folder, std::string("Enter ") + c.keys);
    ASSERT_FALSE(run.ended) << c.keys;
    EXPECT_EQ(run.screen.RowText(2).substr(0, 9), NumberedFoodName(static_cast<int>(c.top)))
        << c.keys;
    EXPECT_EQ(run.screen.RowAttrs(c.barRow), std::string(80, '\x71')) << c.keys;
    EXPECT_EQ(run.screen.RowText(24), std::string(80, ' ')) << c.keys;
    EXPECT_EQ(run.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD") << c.keys;
  }
}

TEST_F(SearchScreen, EnterOnTheUntouchedFieldChangesNothing) {
  ProgramRun before, run;
  RunProgram(before, folder, "Enter Down");
  RunProgram(run, folder, "Enter Down F9 Enter");
  EXPECT_EQ(testing::DumpScreen(run.screen), testing::DumpScreen(before.screen));
}

TEST_F(SearchScreen, TheFieldAndItsPromptWhileTheKeyIsTyped) {
  ProgramRun run;
  RunProgram(run, folder, "Enter F9 \"BR\"");
  EXPECT_EQ(run.screen.RowText(23).substr(0, 3), "BR ");
  EXPECT_EQ(run.screen.At(23, 1).attr, 78);
  EXPECT_EQ(run.screen.RowText(24).substr(0, 17), "ENTER SEARCH KEY ");
  // Only the F9 cell of the key bar stays.
  EXPECT_EQ(run.screen.RowText(25), std::string(64, ' ') + "9SEARCH " + std::string(8, ' '));
}

}  // namespace
}  // namespace nutrimap
