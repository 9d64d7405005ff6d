#include "food/food_search.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(HalfToEven, RoundsAHalfToTheEvenNeighbour) {
  const long cases[][2] = {{0, 0},   {1, 0},   {2, 1},     {3, 2},     {5, 2},      {7, 4},
                           {21, 10}, {20, 10}, {501, 250}, {503, 252}, {2500, 1250}};
  for (const auto& c : cases) EXPECT_EQ(HalfToEven(c[0]), c[1]) << c[0];
}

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

TEST(SearchResult, TheHalvingStepsAndWalksEndWhereTheyEnd) {
  struct Case {
    int foods;
    std::string key;
    long want;
  };
  const Case cases[] = {
      // The steps do not always narrow down to the food itself.
      {20, NumberedFoodName(20), 19},
      {20, NumberedFoodName(9), 8},
      {33, NumberedFoodName(33), 32},
      {500, NumberedFoodName(500), 499},
      {20, NumberedFoodName(1), 1},
      {20, NumberedFoodName(10), 10},
      {20, "", 1},
      // A key below every description: no food begins with a space.
      {20, " FOOD 0005", 2},
      // A key above every description: the last food.
      {20, "ZZZ", 20},
      {500, "ZZZ", 500},
      // No food begins with the key: a food beside its place, not always the next one.
      {20, "FOOD 0010A", 12},
      {20, "FOOD 0003A", 4},
  };
  for (const Case& c : cases) {
    const std::string file = NumberedFoodFile(c.foods);
    EXPECT_EQ(SearchResult(c.key, EndMarkerOf(file), ReaderOf(file)), c.want)
        << c.foods << " foods, key \"" << c.key << "\"";
  }
}

TEST(SearchResult, With499FoodsEveryDescriptionLeadsToItsFood) {
  const std::string file = NumberedFoodFile(499);
  const RecordReader read = ReaderOf(file);
  for (int food = 1; food <= 499; ++food)
    EXPECT_EQ(SearchResult(NumberedFoodName(food), 500, read), food) << food;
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
