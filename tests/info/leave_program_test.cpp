#include "info/leave_program.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "program_run.h"
#include "screen_dump.h"
#include "ui/program_end.h"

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
  for (const char* answer : {"Enter", "Y", "y"}) {
    ProgramRun run;
    RunProgram(run, folder, std::string("Enter Down F10 ") + answer);
    ASSERT_TRUE(run.ended) << answer;
    EXPECT_EQ(run.result.status, 0);
    EXPECT_FALSE(run.result.keepScreen);
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(run.screen.RowText(row), std::string(80, ' ')) << answer << " row " << row;
    EXPECT_EQ(run.screen.At(12, 40).attr, 0x17);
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
    Program program(io.platform);
    program.diet.DietModified = true;
    program.diet.DietName = c.name;
    EXPECT_EQ(LeaveProgram(program), Resume::FoodLoopTop);
    const Screen& shown = io.display.last;  // as the question waited
    const std::string framed = " \x1A\x1A " + c.caution + " \x1B\x1B ";
    EXPECT_EQ(shown.RowText(24).substr(11, framed.size()), framed) << c.name;
    EXPECT_EQ(shown.At(24, 16).attr, 0x97) << "the caution blinks";
    EXPECT_EQ(shown.At(24, 12).attr, 0x17);
    EXPECT_LE(11 + framed.size(), 79u) << "column 80 of row 24 stays unwritten";
    EXPECT_EQ(io.speaker.sounds.size(), 4u);
    EXPECT_EQ(io.clock.sleeps, (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(io.keyboard.Remaining(), 0u);
    // After the answer the rows are cleared and the food key bar is back.
    EXPECT_EQ(program.console.screen.RowText(24), std::string(80, ' '));
    EXPECT_EQ(program.console.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD");
  }
}

}  // namespace
}  // namespace nutrimap
