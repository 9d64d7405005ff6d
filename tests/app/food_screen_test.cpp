// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "base/cp437.h"
#include "food/food_file_settings.h"
#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::DumpScreen;
using testing::ProgramRun;
using testing::ReadFixture;
using testing::TempFolder;

// Runs the program on scripted keys against a food file in a temporary folder, then checks the
// screen, sounds, pauses and ending it leaves. The fixture writes a good NUTRDB before each of its
// tests, while the failure tests make their own folder so that the file can be absent or wrong. A
// script's first answer settles the colour question, and the keys after it reach the food screen.
// Where two scripts must agree, their whole screen dumps are compared.
constexpr const char* kPrompt = " SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN ";

class FoodScreen : public ::testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override { folder.Write("NUTRDB", ReadFixture("nutrdb-15")); }
};

TEST_F(FoodScreen, StartUpShowsTheFoodFileInColourAndInMonochrome) {
  ProgramRun colour;
  RunProgram(colour, folder, "Enter");
  EXPECT_EQ(testing::CompareGolden(colour.screen, "food_screen_colour"), "");
  ProgramRun mono;
  RunProgram(mono, folder, "N");
  EXPECT_EQ(testing::CompareGolden(mono.screen, "food_screen_monochrome"), "");
}

TEST_F(FoodScreen, TheColourQuestionKeepsColourUnlessAnsweredNo) {
  struct Case {
    const char* keys;
    uint8_t headingAttr;
  };
  // Heading 5 on 7 in colour, 9 on 0 in monochrome.
  const Case cases[] = {{"Enter", 0x75}, {"Y", 0x75}, {"y", 0x75},
                        {"N", 0x09},     {"n", 0x09}, {"+n", 0x09}};
  // In "+n" the plus must not settle the question: it stays open and the n after it still chooses
  // monochrome.
  for (const Case& c : cases) {
    ProgramRun run;
    RunProgram(run, folder, c.keys);
    EXPECT_FALSE(run.ended) << c.keys;
    EXPECT_EQ(run.screen.At(1, 1).attr, c.headingAttr) << c.keys;
  }
}

TEST_F(FoodScreen, TheQuestionWaitsForTheTitleAndItsPause) {
  ProgramRun run;
  RunProgram(run, folder, "");
  ASSERT_FALSE(run.ended);
  EXPECT_EQ(run.io.clock.sleeps, std::vector<double>{3});
  // Index 21 for 40 characters is columns 22 to 61, so the closing Y is the preset in the answer
  // field.
  EXPECT_EQ(Cp437ToUtf8(run.screen.RowText(25)).substr(21, 40),
            "   DO YOU HAVE A COLOUR DISPLAY (Y/N)  Y");
  EXPECT_EQ(run.screen.At(25, 22).attr, 0x62);
  EXPECT_EQ(run.screen.At(25, 61).attr, 78);  // the answer field
  EXPECT_EQ(run.screen.At(25, 61).ch, 'Y');
}

TEST_F(FoodScreen, UnassignedKeysChangeNothing) {
  ProgramRun before;
  RunProgram(before, folder, "Enter");
  for (const char* key : {"F6", "F7", "F8", "Esc", "Left", "Right", "Backspace", "A", "CtrlY"}) {
    ProgramRun run;
    RunProgram(run, folder, std::string("Enter ") + key);
    EXPECT_EQ(DumpScreen(run.screen), DumpScreen(before.screen)) << key;
    // Sounds are compared with the run without the key, so those of start-up do not count against
    // it.
    EXPECT_TRUE(run.io.speaker.sounds == before.io.speaker.sounds) << key << " made a sound";
  }
}

TEST_F(FoodScreen, SpaceBarIsDown) {
  ProgramRun space, down;
  RunProgram(space, folder, "Enter Space Space");
  RunProgram(down, folder, "Enter Down Down");
  EXPECT_EQ(DumpScreen(space.screen), DumpScreen(down.screen));
  // Equal dumps would also come from two keys that both did nothing, so the bar's row is checked
  // as well.
  EXPECT_EQ(space.screen.RowAttrs(13), std::string(80, '\x71'));  // record 12 under the bar
}

TEST_F(FoodScreen, ThePromptStandsOnRow23InPromptColours) {
  ProgramRun run;
  RunProgram(run, folder, "Enter Down");
  const std::string row = run.screen.RowText(23);
  EXPECT_EQ(row.substr(8, 62), kPrompt);
  EXPECT_EQ(run.screen.At(23, 9).attr, 0x60);
  // Column 8 is the cell just before the prompt, so this pins where its colours begin.
  EXPECT_EQ(run.screen.At(23, 8).attr, 0x17);
}

TEST(FoodScreenFailure, AMissingOrWrongFoodFileEndsTheProgram) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    std::string row2;
  };
  const std::string wrong = testing::NumberedFoodFile(3) + testing::Record("NOT A MARKER");
  const Case cases[] = {
      {"missing", "", std::string(80, ' ')},
      {"last record not the marker", wrong, wrong.substr(wrong.size() - 80)},
      {"a marker only", testing::MarkerRecord(), testing::MarkerRecord()},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (!c.bytes.empty()) folder.Write("NUTRDB", c.bytes);
    ProgramRun run;
    RunProgram(run, folder, "");
    // The checks below read the ending's result, which needs a run that has ended.
    ASSERT_TRUE(run.ended) << c.what;
    EXPECT_NE(run.result.status, 0) << c.what;
    EXPECT_TRUE(run.result.keepScreen) << c.what;
    EXPECT_EQ(run.screen.RowText(1), "CANT FIND CORRECT DIETFILE" + std::string(54, ' ')) << c.what;
    EXPECT_EQ(run.screen.RowText(2), c.row2) << c.what;
    // A lone pause of 5 seconds shows that the title's 3 seconds never ran: the file fails before
    // them.
    EXPECT_EQ(run.io.clock.sleeps, std::vector<double>{5}) << c.what;
    EXPECT_NE(run.result.reason.find("NUTRDB"), std::string::npos) << run.result.reason;
  }
}

// Holds the wrong-marker case against a stored screen, which covers the rows the table above
// leaves unchecked.
TEST(FoodScreenFailure, TheFailureEndingScreen) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(3) + testing::Record("NOT A MARKER"));
  ProgramRun run;
  RunProgram(run, folder, "");
  EXPECT_EQ(testing::CompareGolden(run.screen, "failure_ending"), "");
}

}  // namespace
}  // namespace nutrimap
