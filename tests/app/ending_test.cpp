// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Every ending comes back from RunNutrimap as a result, with the final screen shown.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "food/food_file.h"
#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::ProgramRun;
using testing::TempFolder;

// Plays the script, then fails the way a broken terminal or file would, where the scripted
// keyboard would otherwise end the run.
class FailingKeyboard : public Keyboard {
 public:
  FailingKeyboard(testing::ScriptedKeyboard& keys, std::function<void()> fail)
      : keys_(keys), fail_(std::move(fail)) {}
  std::string Wait() override {
    if (keys_.Remaining() == 0) fail_();
    return keys_.Wait();
  }
  std::optional<std::string> Poll() override { return keys_.Poll(); }

 private:
  testing::ScriptedKeyboard& keys_;
  std::function<void()> fail_;
};

class Endings : public ::testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override { folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15")); }
};

TEST_F(Endings, AnErrorAfterStartUpEndsWithTheScreenKeptAndStatusOne) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    const char* reason;
  };
  const Case cases[] = {
      {"terminal", [] { throw std::runtime_error("the terminal has gone away"); },
       "the terminal has gone away"},
      {"food file", [] { throw FoodFileError("reading the food file: Input/output error"); },
       "reading the food file: Input/output error"},
      {"memory", [] { throw std::bad_alloc(); }, "out of memory"},
      {"other", [] { throw std::logic_error("a broken promise"); }, "a broken promise"},
  };
  ProgramRun before;
  RunProgram(before, folder, "Enter Down");
  ASSERT_FALSE(before.ended);
  for (const Case& c : cases) {
    testing::ScriptedPlatform io;
    io.keyboard.Add("Enter Down");
    FailingKeyboard keyboard(io.keyboard, c.fail);
    Platform platform = io.With({.keyboard = &keyboard});
    RunResult result;
    ASSERT_NO_THROW(result = RunNutrimap(platform, folder.path())) << c.what;
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_TRUE(result.keepScreen) << c.what;
    EXPECT_EQ(result.reason, c.reason) << c.what;
    // The screen stands where the failure caught it: the list with the bar moved down.
    EXPECT_EQ(testing::DumpScreen(result.screen), testing::DumpScreen(before.screen)) << c.what;
    EXPECT_EQ(testing::DumpScreen(io.display.last), testing::DumpScreen(result.screen)) << c.what;
  }
}

TEST_F(Endings, ATerminalFailureAtTheColourQuestionIsNoFoodFileEnding) {
  // The terminal goes away while the program waits for the colour answer.
  testing::ScriptedPlatform io;
  FailingKeyboard keyboard(io.keyboard,
                           [] { throw std::runtime_error("the terminal has gone away"); });
  Platform platform = io.With({.keyboard = &keyboard});
  RunResult result;
  ASSERT_NO_THROW(result = RunNutrimap(platform, folder.path()));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.reason, "the terminal has gone away");
  for (int row = 1; row <= kRows; ++row)
    EXPECT_EQ(result.screen.RowText(row).find("CANT FIND CORRECT DIETFILE"), std::string::npos)
        << "row " << row;
  // The title's 3 seconds, and not the food file ending's 5 after them.
  EXPECT_EQ(io.clock.sleeps, std::vector<double>{3});
}

TEST_F(Endings, TheFinalScreenReachesTheDisplay) {
  // After F10 the cleared screen, after the food file's failure its message: a terminal
  // without an alternate screen keeps what it was shown last.
  TempFolder missing;
  struct Case {
    const char* what;
    const TempFolder& in;
    const char* script;
  };
  const Case cases[] = {{"F10", folder, "Enter F10 Enter"}, {"failure", missing, ""}};
  for (const Case& c : cases) {
    ProgramRun run;
    RunProgram(run, c.in, c.script);
    ASSERT_TRUE(run.ended) << c.what;
    EXPECT_EQ(testing::DumpScreen(run.io.display.last), testing::DumpScreen(run.result.screen))
        << c.what;
  }
  ProgramRun left;
  RunProgram(left, folder, "Enter F10 Enter");
  EXPECT_EQ(left.io.display.last.RowText(23), std::string(80, ' '));
}

}  // namespace
}  // namespace nutrimap
