// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Adding a food on the FOODFILE screen, run through the whole program: what is stored, where
// it goes, where the bar lands, going back with Up, and the ways out that write nothing.
#include "food/food_add.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::NumberedFoodFile;
using testing::ProgramRun;
using testing::Record;
using testing::RecordOf;
using testing::TempFolder;

constexpr uint8_t kBar = 0x71;

// True when the file holds the record as one of its records.
bool Holds(const std::string& bytes, const std::string& record) {
  for (size_t at = 0; at + 80 <= bytes.size(); at += 80)
    if (bytes.compare(at, 80, record) == 0) return true;
  return false;
}

// Adds a food to a file of three foods; the file's bytes afterwards.
std::string AddedToThreeFoods(const std::string& fields) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(3));
  ProgramRun run;
  RunProgram(run, folder, "Enter F2 " + fields);
  EXPECT_FALSE(run.ended) << fields;
  return folder.Read("NUTRDB");
}

// Enter answers the colour question; then F2 and the typed fields, each ended by Enter.
std::string Adding(const std::string& fields) {
  return "Enter F2 " + fields;
}

TEST(AddFood, TheTypedFieldsAreStoredInTheirColumns) {
  struct Case {
    const char* fields;
    std::string record;
  };
  const Case cases[] = {
      {"\"apple pie\" Enter Enter \".5\" Enter \"1.50\" Enter \"2.0\" Enter \"0.25\" Enter Enter",
       Record("APPLE PIE", "0", ".5", "1.5", "2", ".25")},
      {"\"  PEAR\" Enter \"52\" Enter \"12\" Enter \"999\" Enter \".\" Enter \"10.0\" Enter Enter",
       Record("PEAR", "52", "12", "999", "0", "10")},
  };
  for (const Case& c : cases) {
    const std::string after = AddedToThreeFoods(c.fields);
    EXPECT_TRUE(Holds(after, c.record)) << c.fields;
    EXPECT_EQ(after.size(), 5u * 80) << c.fields;
  }
  // The bytes of the Part's examples, spelled out once.
  EXPECT_EQ(cases[0].record.substr(0, 9), "APPLE PIE");
  EXPECT_EQ(cases[0].record.substr(56), "   0   .5  1.5    2  .25");
}

TEST(AddFood, TheFoodGoesToItsSortedPlaceAndTheBarOntoIt) {
  struct Case {
    const char* what;
    std::string fields;
    long place;
    long top;    // the record on list row 1 afterwards
    int barRow;  // screen row of the bar
  };
  const std::string values = " Enter Enter Enter Enter Enter Enter Enter";
  const Case cases[] = {
      {"before every food", "\"A\"" + values, 1, 1, 2},
      {"fifth", "\"FOOD 0004A\"" + values, 5, 1, 6},
      {"in the middle", "\"FOOD 0020A\"" + values, 21, 12, 11},
      {"after every food", "\"ZZ\"" + values, 41, 22, 21},
      {"equal to food 20: after it",
       "\"FOOD 0020\" Enter \"20\" Enter \"1.5\" Enter \"12\" Enter \".5\" Enter \"3\" Enter Enter",
       21, 12, 11},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string before = NumberedFoodFile(40);
    folder.Write("NUTRDB", before);
    ProgramRun run;
    RunProgram(run, folder, Adding(c.fields));
    ASSERT_FALSE(run.ended) << c.what;
    const std::string after = folder.Read("NUTRDB");
    ASSERT_EQ(after.size(), before.size() + 80) << c.what;
    EXPECT_EQ(RecordOf(after, 42), testing::MarkerRecord()) << c.what;
    EXPECT_EQ(run.screen.RowText(c.barRow), RecordOf(after, c.place)) << c.what;
    EXPECT_EQ(run.screen.RowAttrs(c.barRow), std::string(80, kBar)) << c.what;
    EXPECT_EQ(run.screen.RowText(2), RecordOf(after, c.top)) << c.what;
    // Rows 23 and 24 are cleared and the whole key bar is back.
    EXPECT_EQ(run.screen.RowText(24), std::string(80, ' ')) << c.what;
    EXPECT_EQ(run.screen.RowText(25).substr(0, 24), "1HELP   2ADDFOOD3DELFOOD") << c.what;
  }
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(40));
  ProgramRun run;
  RunProgram(run, folder, Adding(cases[3].fields));
  FoodFile reopened;
  reopened.Open((folder.path() / "NUTRDB").string());
  EXPECT_EQ(reopened.EndMarkerRecord, 42);
}

TEST(AddFood, UpGoesBackOneFieldAndEachValueIsStoredOnce) {
  struct Case {
    const char* what;
    const char* fields;
    std::string record;
  };
  const Case cases[] = {
      {"Up in the energy field asks the description again",
       "\"FIRST\" Enter \"5\" Up \"SECOND\" Enter \"7\" Enter Enter Enter Enter Enter Enter",
       Record("SECOND", "7")},
      {"Up in the protein field goes back to fat",
       "\"B\" Enter \"1\" Enter \"2\" Enter \"3\" Enter \"4\" Enter \"5\" Up \"6\" Enter \"8\" "
       "Enter Enter",
       Record("B", "1", "2", "3", "6", "8")},
      {"Up twice from fibre",
       "\"B\" Enter \"1\" Enter \"2\" Up Up \"C\" Enter \"9\" Enter Enter Enter Enter Enter Enter",
       Record("C", "9")},
  };
  for (const Case& c : cases) {
    const std::string after = AddedToThreeFoods(c.fields);
    EXPECT_TRUE(Holds(after, c.record)) << c.what;
    EXPECT_EQ(after.size(), 5u * 80) << c.what;
  }
}

TEST(AddFood, TheEntryRowsWhileTyping) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(3));
  ProgramRun run;
  RunProgram(run, folder, Adding("\"PEAR\" Enter \"52\" Enter \"1.5\""));
  EXPECT_EQ(run.screen.RowText(23).substr(0, 65), Record("PEAR", "52").substr(0, 61) + "1.5 ");
  EXPECT_EQ(run.screen.At(23, 1).attr, kBar);  // the echoed description
  EXPECT_EQ(run.screen.At(23, 62).attr, 78);   // the field being edited
  EXPECT_EQ(run.screen.RowText(24).substr(50, 14), "ENTER FIBRE gm");
  EXPECT_EQ(run.screen.RowText(25), std::string(8, ' ') + "2ADDFOOD" + std::string(64, ' '));
}

TEST(AddFood, AnAbandonedEntryWritesNothing) {
  const char* const cases[] = {
      "Enter",  // the description untouched
      "\"PEAR\" Enter Enter Enter Enter Enter Enter N",
      "\"PEAR\" Enter Enter Enter Enter Enter Enter n",
      "\"PEAR\" Enter Enter Enter Enter Enter Enter Del Enter",
  };
  TempFolder folder;
  const std::string before = NumberedFoodFile(30);
  folder.Write("NUTRDB", before);
  ProgramRun unchanged;
  RunProgram(unchanged, folder, "Enter");
  for (const char* fields : cases) {
    ProgramRun run;
    RunProgram(run, folder, Adding(fields));
    ASSERT_FALSE(run.ended) << fields;
    EXPECT_EQ(folder.Read("NUTRDB"), before) << fields;
    EXPECT_EQ(testing::DumpScreen(run.screen), testing::DumpScreen(unchanged.screen)) << fields;
  }
}

// The nutrient table knows a food by its description alone: a food typed in is known by its
// five values, so no row left by a food of its name (deleted before, with F3 or by hand)
// may pass for it; every other line of the table stays as it was.
TEST(AddFood, AFoodTypedInTakesNoRowLeftByAnEarlierFoodOfItsName) {
  const std::string header = "description\tsource\tsodium_mg\n";
  const std::string first = "FOOD 0001\t09003\t500\n";
  const std::string rest = "FOOD 0002\tcsv\t20\nFOOD 0003\tcsv\tlots\nGONE\toff\t7\n";
  struct Case {
    const char* what;
    const char* before;  // keys before F2
    const char* description;
    std::optional<std::string> table;  // nothing: no table beside the food file
    std::optional<std::string> after;
  };
  const Case cases[] = {
      {"deleted with F3, then typed in again", "Home F3 Enter", "FOOD 0001", header + first + rest,
       header + rest},
      {"typed in where a row has no food", "", "GONE", header + first + rest,
       header + first + "FOOD 0002\tcsv\t20\nFOOD 0003\tcsv\tlots\n"},
      {"a second food of a name with a row", "", "FOOD 0001", header + first + rest, header + rest},
      {"no row of its name", "", "FOOD 0001A", header + first + rest, header + first + rest},
      {"no table", "Home F3 Enter", "FOOD 0001", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("NUTRDB", NumberedFoodFile(3));
    if (c.table) folder.Write("NUTRDB.nutrients", *c.table);
    ProgramRun run;
    RunProgram(run, folder,
               std::string("Enter ") + c.before + " F2 \"" + c.description +
                   "\" Enter \"9\" Enter Enter Enter Enter Enter Enter");
    ASSERT_FALSE(run.ended);
    // The food was stored: the change went through.
    ASSERT_NE(folder.Read("NUTRDB").find(Record(c.description, "9")), std::string::npos);
    const std::filesystem::path table = folder.path() / "NUTRDB.nutrients";
    ASSERT_EQ(std::filesystem::exists(table), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(folder.Read("NUTRDB.nutrients"), *c.after);
    }
  }
}

TEST(AddFood, InsIsF2) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(3));
  ProgramRun run;
  RunProgram(run, folder, "Enter Ins \"A\" Enter Enter Enter Enter Enter Enter Enter");
  EXPECT_EQ(RecordOf(folder.Read("NUTRDB"), 1), Record("A"));
}

TEST(AddFood, AFullFoodFileIsRefusedBeforeAnythingIsAsked) {
  TempFolder folder;
  const std::string full = NumberedFoodFile(static_cast<int>(kListReach));
  folder.Write("NUTRDB", full);
  ProgramRun run;
  run.io.display.keepAll = true;
  RunProgram(run, folder, "Enter F2");
  ASSERT_FALSE(run.ended);
  EXPECT_EQ(folder.Read("NUTRDB"), full);
  // Read while the alert sounds, then cleared as every ending of F2 clears row 24.
  EXPECT_TRUE(run.io.display.Showed(
      24, 1, "THE FOODFILE IS FULL (2499 FOODS): DELETE A FOOD BEFORE ADDING ONE "));
  EXPECT_EQ(run.screen.RowText(24), std::string(80, ' '));
  EXPECT_EQ(BeepCount(run), 4u);
  // Back at the FOODFILE prompt with the whole key bar: no field was asked.
  EXPECT_EQ(run.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD");

  // One food fewer still takes one.
  folder.Write("NUTRDB", NumberedFoodFile(static_cast<int>(kListReach) - 1));
  ProgramRun fits;
  RunProgram(fits, folder, Adding("\"A\" Enter Enter Enter Enter Enter Enter Enter"));
  EXPECT_EQ(folder.Read("NUTRDB").size(), (kListReach + 1) * 80u);
}

}  // namespace
}  // namespace nutrimap
