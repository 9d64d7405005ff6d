// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The golden-screen comparison the screen tests rely on: a rewrite must never pass silently.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::CompareGoldenIn;
using testing::DumpScreen;

// The text starts at row 3, column 5, which is why the expectations below look for "row 3" and for
// four blanks between the bar and the word.
Screen ScreenSaying(const std::string& text) {
  Screen screen;
  screen.Clear();
  screen.Locate(3, 5);
  screen.Write(text);
  return screen;
}

TEST(GoldenScreens, AChangedScreenFailsWhetherOrNotTheGoldenIsRewritten) {
  testing::TempFolder folder;
  const std::string dir = folder.path().string();
  const Screen old = ScreenSaying("OLD");
  const Screen changed = ScreenSaying("NEW");
  folder.Write("menu.txt", DumpScreen(old));

  // A matching screen gives an empty message under either flag, so asking for a rewrite is not a
  // failure by itself.
  EXPECT_EQ(CompareGoldenIn(dir, old, "menu", false), "");
  EXPECT_EQ(CompareGoldenIn(dir, old, "menu", true), "");

  const std::string kept = CompareGoldenIn(dir, changed, "menu", false);
  EXPECT_NE(kept.find("row 3"), std::string::npos) << kept;
  EXPECT_EQ(folder.Read("menu.txt"), DumpScreen(old)) << "compared without update, yet rewritten";

  // The message must still be non-empty although the file is now replaced, and it must show the
  // old row beside the new one. Only the next comparison, against the rewritten file, comes back
  // empty.
  const std::string rewritten = CompareGoldenIn(dir, changed, "menu", true);
  EXPECT_NE(rewritten.find("rewrote"), std::string::npos) << rewritten;
  EXPECT_NE(rewritten.find("want |    OLD"), std::string::npos) << rewritten;
  EXPECT_NE(rewritten.find("got  |    NEW"), std::string::npos) << rewritten;
  EXPECT_EQ(folder.Read("menu.txt"), DumpScreen(changed));
  EXPECT_EQ(CompareGoldenIn(dir, changed, "menu", false), "") << "the rewrite is the new golden";
}

TEST(GoldenScreens, AMissingGoldenFailsAndIsMadeOnlyWhenAskedFor) {
  testing::TempFolder folder;
  const std::string dir = folder.path().string();
  const Screen screen = ScreenSaying("FIRST");
  // This call must come before the one with true, which creates new.txt and would spoil the check
  // that nothing was made. Creating the file still counts as a failure, so the first run with a
  // new golden cannot pass.
  EXPECT_NE(CompareGoldenIn(dir, screen, "new", false), "");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.txt"));
  EXPECT_NE(CompareGoldenIn(dir, screen, "new", true), "");
  EXPECT_EQ(folder.Read("new.txt"), DumpScreen(screen));
}

}  // namespace
}  // namespace nutrimap
