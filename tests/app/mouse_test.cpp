// Clicks as the terminal hands them to the program: each must leave the same screen as the
// keys it stands for, and a field must never take one as typed.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace nutrimap {
namespace {

using testing::ProgramRun;
using testing::TempFolder;

Screen ScreenAfter(const std::string& script) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15"));
  ProgramRun run;
  RunProgram(run, folder, script);
  return run.screen;
}

TEST(MouseClicks, DoWhatTheirKeysDo) {
  struct Case {
    const char* what;
    const char* clicks;
    const char* keys;
  };
  // The bar starts on screen row 11 (record 10 of the fixture's 15 foods); the marker of
  // the line selection on the diet's last line.
  const Case cases[] = {
      {"a click on a food row moves the bar there", "Enter Click@6", "Enter Up Up Up Up Up"},
      {"a click below the bar", "Enter Click@18", "Enter Down Down Down Down Down Down Down"},
      {"a double click adds the food as Enter does", "Enter Click@6 DoubleClick@6 \"2\" Enter",
       "Enter Up Up Up Up Up Enter \"2\" Enter"},
      {"a double click whose second click came with the first",
       "Enter Click@6 +DoubleClick@6 \"2\" Enter", "Enter Up Up Up Up Up Enter \"2\" Enter"},
      {"a click in the line selection moves the marker", "Enter Enter \"2\" Enter F4 F3 Click@6",
       "Enter Enter \"2\" Enter F4 F3 Down Down Down Down"},
      {"a double click in the line selection deletes the line",
       "Enter Enter \"2\" Enter F4 F3 Click@2 DoubleClick@2",
       "Enter Enter \"2\" Enter F4 F3 Enter"},
      {"a click never reaches the search field", "Enter F9 Click@6 \"B\" Click@7",
       "Enter F9 \"B\""},
      {"nor the quantity field", "Enter Enter Click@6 \"2\" DoubleClick@6 Enter",
       "Enter Enter \"2\" Enter"},
  };
  for (const Case& c : cases) {
    const Screen clicked = ScreenAfter(c.clicks);
    const Screen keyed = ScreenAfter(c.keys);
    int differing = 0;
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column)
        differing += !(clicked.At(row, column) == keyed.At(row, column));
    EXPECT_EQ(differing, 0) << c.what;
  }
}

}  // namespace
}  // namespace nutrimap
