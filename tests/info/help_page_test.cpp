// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "info/help_page.h"

#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "screen_dump.h"
#include "scripted_platform.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

using testing::DumpScreen;
using testing::ProgramRun;
using testing::TempFolder;

TEST(HelpPage, PiecesOnARowFollowEachOtherAndNoneLeavesTheScreen) {
  for (HelpTopic topic : {HelpTopic::FoodFile, HelpTopic::DietFile}) {
    const auto page = HelpPage(topic);
    for (size_t i = 0; i < page.size(); ++i) {
      const HelpEntry& entry = page[i];
      const int end = entry.column + static_cast<int>(entry.text.size()) - 1;
      EXPECT_LE(end, entry.row == 24 || entry.row == 25 ? 79 : 80) << entry.text;
      if (i + 1 < page.size() && page[i + 1].row == entry.row) {
        EXPECT_EQ(end + 1, page[i + 1].column) << entry.text;
      }
    }
  }
}

TEST(HelpPage, BothPagesAsShownWhileTheyWaitForAKey) {
  struct Case {
    HelpTopic topic;
    const char* golden;
  };
  for (const Case& c : {Case{HelpTopic::FoodFile, "help_page_foodfile"},
                        Case{HelpTopic::DietFile, "help_page_dietfile"}}) {
    testing::ScriptedPlatform io;
    io.keyboard.Add("A");
    Console console(io.platform);
    console.UseReverse();
    console.screen.Write("left over from the screen before");
    ShowHelpPage(console, c.topic);
    EXPECT_EQ(testing::CompareGolden(io.display.last, c.golden), "");
    EXPECT_EQ(io.keyboard.Remaining(), 0u);
    EXPECT_EQ(console.screen.CurrentAttribute(), 0x17) << "returns in the normal colours";
  }
}

// F1 on the FOODFILE screen: the page, then any key brings the screen back as it was, the
// list at the same top record with the bar on the same row, and the key does nothing more.
TEST(HelpPage, AnyKeyLeavesThePageForTheFoodScreenAsItWas) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(60));
  ProgramRun help;
  RunProgram(help, folder, "Enter PgDn Down F1");
  EXPECT_EQ(testing::CompareGolden(help.screen, "help_page_foodfile"), "");

  ProgramRun before;
  RunProgram(before, folder, "Enter PgDn Down");
  for (const char* key : {"Space", "Enter", "F10", "Down", "Esc", "F1", "A"}) {
    ProgramRun after;
    RunProgram(after, folder, std::string("Enter PgDn Down F1 ") + key);
    EXPECT_FALSE(after.ended) << key;
    EXPECT_EQ(DumpScreen(after.screen), DumpScreen(before.screen)) << key;
    EXPECT_EQ(after.io.speaker.sounds, before.io.speaker.sounds) << key;
  }
}

}  // namespace
}  // namespace nutrimap
