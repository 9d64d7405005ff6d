// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Deleting a food on the FOODFILE screen, run through the whole program.
#include "food/food_delete.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "food/food_file.h"
#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::MarkerRecord;
using testing::NumberedFoodFile;
using testing::ProgramRun;
using testing::RecordOf;
using testing::TempFolder;

constexpr uint8_t kBar = 0x71;

TEST(DeleteFood, TheFoodGoesAndTheBarStaysOnItsRow) {
  struct Case {
    const char* what;
    const char* keys;
    long deleted;
    long top;    // the record on list row 1 afterwards, in the new file
    int barRow;  // screen row of the bar
  };
  const Case cases[] = {
      {"the first food", "Home F3 Enter", 1, 1, 2},
      {"the last food, bar on row 20", "End F3 Enter", 40, 20, 21},
      {"a middle food with Del and Y", "PgDn Del Y", 20, 11, 11},
      {"the last food with the bar above row 20", "End Up Up F3 Enter", 38, 20, 19},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string before = NumberedFoodFile(40);
    folder.Write("NUTRDB", before);
    ProgramRun run;
    RunProgram(run, folder, std::string("Enter ") + c.keys);
    ASSERT_FALSE(run.ended) << c.what;
    const std::string after = folder.Read("NUTRDB");
    ASSERT_EQ(after.size(), before.size()) << c.what;
    EXPECT_EQ(after.substr(after.size() - 160), MarkerRecord() + MarkerRecord()) << c.what;
    EXPECT_EQ(after.find(RecordOf(before, c.deleted)), std::string::npos) << c.what;
    EXPECT_EQ(run.screen.RowText(2), RecordOf(after, c.top)) << c.what;
    EXPECT_EQ(run.screen.RowAttrs(c.barRow), std::string(80, kBar)) << c.what;
    EXPECT_EQ(run.screen.RowText(23).substr(0, 8), std::string(8, ' ')) << c.what;
    EXPECT_EQ(run.screen.RowText(24), std::string(80, ' ')) << c.what;
    EXPECT_EQ(run.screen.RowText(25).substr(0, 24), "1HELP   2ADDFOOD3DELFOOD") << c.what;
    // The next start finds the first of the two markers.
    FoodFile reopened;
    reopened.Open((folder.path() / "NUTRDB").string());
    EXPECT_EQ(reopened.EndMarkerRecord, 40) << c.what;
  }
}

TEST(DeleteFood, TheQuestionShowsTheFoodAloneOnRow23) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(40));
  ProgramRun run;
  RunProgram(run, folder, "Enter F3");
  EXPECT_EQ(run.screen.RowText(23), RecordOf(NumberedFoodFile(40), 10));
  EXPECT_EQ(run.screen.RowAttrs(23).substr(0, 60), std::string(60, kBar));
  EXPECT_EQ(run.screen.RowText(24).substr(14, 47),
            " IS THIS THIS FOOD YOU WISH TO DELETE ? (Y/N) Y");
  EXPECT_EQ(run.screen.RowText(25), std::string(16, ' ') + "3DELFOOD" + std::string(56, ' '));
}

TEST(DeleteFood, NoOrABlankedAnswerDeletesNothing) {
  TempFolder folder;
  const std::string before = NumberedFoodFile(40);
  folder.Write("NUTRDB", before);
  ProgramRun unchanged;
  RunProgram(unchanged, folder, "Enter Down");
  for (const char* keys : {"F3 N", "F3 n", "F3 Del Enter", "F3 CtrlY Enter"}) {
    ProgramRun run;
    RunProgram(run, folder, std::string("Enter Down ") + keys);
    ASSERT_FALSE(run.ended) << keys;
    EXPECT_EQ(folder.Read("NUTRDB"), before) << keys;
    EXPECT_EQ(testing::DumpScreen(run.screen), testing::DumpScreen(unchanged.screen)) << keys;
  }
}

TEST(DeleteFood, OnTheMarkerOrPastTheEndOfASmallFileNothingIsAsked) {
  // 15 foods: the bar starts on record 10; six Downs reach the marker, eight a row past
  // the end of the file.
  for (const char* keys :
       {"Down Down Down Down Down Down", "Down Down Down Down Down Down Down Down"}) {
    TempFolder folder;
    const std::string before = NumberedFoodFile(15);
    folder.Write("NUTRDB", before);
    ProgramRun there, run;
    RunProgram(there, folder, std::string("Enter ") + keys);
    RunProgram(run, folder, std::string("Enter ") + keys + " F3 Enter Del Enter");
    ASSERT_FALSE(run.ended) << keys;
    EXPECT_EQ(folder.Read("NUTRDB"), before) << keys;
    EXPECT_EQ(testing::DumpScreen(run.screen), testing::DumpScreen(there.screen)) << keys;
    FoodFile reopened;
    reopened.Open((folder.path() / "NUTRDB").string());
    EXPECT_EQ(reopened.EndMarkerRecord, 16) << keys;
  }
}

}  // namespace
}  // namespace nutrimap
