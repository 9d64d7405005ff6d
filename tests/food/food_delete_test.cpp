// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Deleting a food on the FOODFILE screen, run through the whole program.
#include "food/food_delete.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "food/food_file.h"
#include "food/food_import.h"
#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::MarkerRecord;
using testing::NumberedFoodFile;
using testing::ProgramRun;
using testing::Record;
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

// The nutrient table knows a food by its description alone: the deleted food's row goes with
// it, unless a food beside it keeps the description, and every other line stays as it was.
// A deletion that fails leaves both files as they were.
TEST(DeleteFood, TheDeletedFoodsRowGoesWhereNoOtherFoodKeepsItsDescription) {
  const std::string header = "description\tsource\tsodium_mg\n";
  const std::string first = "FOOD 0001\t09003\t500\n";
  const std::string rest = "FOOD 0002\tcsv\t20\nFOOD 0003\tcsv\tlots\nGONE\toff\t7\n";
  const std::string table = header + first + rest;
  const std::string numbered = NumberedFoodFile(3);
  const std::string shared = FoodFileBytes({Record("FOOD 0001", "1"), Record("FOOD 0001", "2"),
                                            Record("FOOD 0002"), Record("FOOD 0003")});
  struct Case {
    const char* what;
    const std::string& foods;
    const char* keys;
    std::optional<std::string> table;  // nothing: no table beside the food file
    std::optional<std::string> after;
    bool fails;  // a folder stands where the new food file would be built
  };
  const Case cases[] = {
      {"the first food, with a row", numbered, "Home F3 Enter", table, header + rest, false},
      {"a middle food, with a row", numbered, "Home Down F3 Enter", table,
       header + first + "FOOD 0003\tcsv\tlots\nGONE\toff\t7\n", false},
      // A line that cannot be read is no row of any food: it stays for check to list.
      {"the last food, its line one that cannot be read", numbered, "Home Down Down F3 Enter",
       table, table, false},
      {"a food without a row", numbered, "Home F3 Enter", header + rest, header + rest, false},
      {"a food of a description the next food keeps", shared, "Home F3 Enter", table, table, false},
      {"a food of a description the food above keeps", shared, "Home Down F3 Enter", table, table,
       false},
      {"no table", numbered, "Home F3 Enter", std::nullopt, std::nullopt, false},
      {"a deletion that fails", numbered, "Home F3 Enter", table, table, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("NUTRDB", c.foods);
    if (c.table) folder.Write("NUTRDB.nutrients", *c.table);
    if (c.fails) std::filesystem::create_directory(folder.path() / ".NUTRDB.new");
    ProgramRun run;
    RunProgram(run, folder, std::string("Enter ") + c.keys);
    ASSERT_FALSE(run.ended);
    // The food was deleted, or the file left as it was.
    EXPECT_EQ(folder.Read("NUTRDB") == c.foods, c.fails);
    EXPECT_EQ(run.screen.RowText(24).starts_with("FOOD NOT DELETED"), c.fails)
        << run.screen.RowText(24);
    const std::filesystem::path written = folder.path() / "NUTRDB.nutrients";
    ASSERT_EQ(std::filesystem::exists(written), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(folder.Read("NUTRDB.nutrients"), *c.after);
    }
  }
}

}  // namespace
}  // namespace nutrimap
