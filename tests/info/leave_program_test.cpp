// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "info/leave_program.h"

#include <gtest/gtest.h>

#include "diet/diet_list.h"
#include "program_run.h"
#include "screen_dump.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

using testing::ProgramRun;
using testing::TempFolder;

class Leaving : public ::testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override { folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15")); }
};

TEST_F(Leaving, EnterOrYEndsTheProgramOnAClearedScreen) {
  for (const char* keys : {"F10 Enter", "F10 Y", "F10 y", "CtrlC Enter", "CtrlC Y"}) {
    ProgramRun run;
    RunProgram(run, folder, std::string("Enter Down ") + keys);
    ASSERT_TRUE(run.ended) << keys;
    EXPECT_EQ(run.result.status, 0);
    EXPECT_FALSE(run.result.keepScreen);
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(run.screen.RowText(row), std::string(80, ' ')) << keys << " row " << row;
    EXPECT_EQ(run.screen.At(12, 40).attr, 0x17);
  }
}

// Some terminals keep F10 for their own menu; Ctrl+C is the way out there.
TEST_F(Leaving, CtrlCAsksTheSameQuestionAsF10AndNoComesBackAlike) {
  for (const char* answer : {"", " N"}) {
    ProgramRun f10, ctrlC;
    RunProgram(f10, folder, std::string("Enter Down F10") + answer);
    RunProgram(ctrlC, folder, std::string("Enter Down CtrlC") + answer);
    EXPECT_FALSE(ctrlC.ended) << answer;
    EXPECT_EQ(testing::DumpScreen(ctrlC.screen), testing::DumpScreen(f10.screen)) << answer;
    EXPECT_EQ(ctrlC.io.speaker.sounds, f10.io.speaker.sounds) << answer;
  }
}

TEST_F(Leaving, TheQuestionShowsOnlyTheExitKeyAndNoBringsTheFoodScreenBack) {
  ProgramRun asking;
  RunProgram(asking, folder, "Enter Down F10");
  EXPECT_EQ(asking.screen.RowText(23).substr(22, 34), " EXIT THIS PROGRAM TO DOS ? (Y/N) ");
  EXPECT_EQ(asking.screen.RowText(25), std::string(72, ' ') + "0EXIT   ");

  ProgramRun before, after;
  RunProgram(before, folder, "Enter Down");
  // An unchanged diet draws no caution: no beeps beyond the title's tones.
  EXPECT_EQ(asking.io.speaker.sounds, before.io.speaker.sounds);
  RunProgram(after, folder, "Enter Down F10 N");
  EXPECT_FALSE(after.ended);
  EXPECT_EQ(testing::DumpScreen(after.screen), testing::DumpScreen(before.screen));
}

struct CautionCase {
  std::string name;
  std::string caution;
};

TEST(LeavingWithAChangedDiet, CautionsWithTheNameAndFourBeepsThenAsks) {
  const CautionCase cases[] = {
      {"          ", "CAUTION YOU HAVE NOT SAVED THE UN-NAMED DIETFILE"},
      {"DINNER", "CAUTION YOU HAVE NOT SAVED THE DIETFILE NAMED: DINNER"},
      {"ABCDEFGHIJKLMNOPQRST", "CAUTION YOU HAVE NOT SAVED THE DIETFILE NAMED: ABCDEFGHIJKLM"},
  };
  for (const CautionCase& c : cases) {
    testing::ScriptedPlatform io;
    io.keyboard.Add("+F6 N");  // the F6 was typed during the alert and is thrown away
    Console console(io.platform);
    console.UseNormal();
    console.screen.Clear();
    // A mark in the last cell of row 24, which nothing may write: the screen would scroll.
    console.screen.PutTextBlock(24, 80, 1, 1, "#", "\x17");
    DietState diet;
    diet.DietModified = true;
    diet.DietName = c.name;
    EXPECT_EQ(LeaveProgram(console, diet), LeaveOutcome::Stay);
    const Screen& shown = io.display.last;  // as the question waited
    const std::string framed = " \x1A\x1A " + c.caution + " \x1B\x1B ";
    EXPECT_EQ(shown.RowText(24).substr(11, framed.size()), framed) << c.name;
    EXPECT_EQ(shown.At(24, 16).attr, 0x97) << "the caution blinks";
    EXPECT_EQ(shown.At(24, 12).attr, 0x17);
    EXPECT_EQ(shown.At(24, 80).ch, '#') << "column 80 of row 24 was written: " << c.name;
    EXPECT_EQ(io.speaker.sounds.size(), 4u);
    EXPECT_EQ(io.clock.sleeps, (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(io.keyboard.Remaining(), 0u);
    // After the answer the rows are cleared and the food key bar is back.
    EXPECT_EQ(console.screen.RowText(24), std::string(79, ' ') + "#");
    EXPECT_EQ(console.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD");
  }
}

}  // namespace
}  // namespace nutrimap
