// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Where the programs look for their installed data: beside their own bin/ folder first, then
// in their build folder, then under the configured prefix, and only at regular files.
#include "platform/bundled_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(BundledData, LooksBesideTheProgramFirstThenInItsBuildFolderThenUnderThePrefix) {
  const std::vector<fs::path> folders = BundledDataFolders("/opt/x/bin/nutrimap");
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_EQ(folders[0], fs::path("/opt/x/share/nutrimap"));
  EXPECT_EQ(folders[1], fs::path("/opt/x/bin/data"));
  EXPECT_EQ(folders[2], fs::path("/opt/x/data"));
  EXPECT_EQ(folders[3].filename(), "nutrimap");
  EXPECT_EQ(BundledDataFolders(""), std::vector<fs::path>{folders[3]});
}

TEST(BundledData, TakesTheFirstFolderHoldingTheFile) {
  TempFolder first;
  TempFolder second;
  second.Write("NUTRDB", "second");
  const std::vector<fs::path> folders = {first.path(), second.path()};
  EXPECT_EQ(FindBundledFile("NUTRDB", folders), second.path() / "NUTRDB");
  first.Write("NUTRDB", "first");
  EXPECT_EQ(FindBundledFile("NUTRDB", folders), first.path() / "NUTRDB");
  EXPECT_EQ(FindBundledFile("OTHER", folders), std::nullopt);
  fs::remove(first.path() / "NUTRDB");
  fs::create_directory(first.path() / "NUTRDB");
  EXPECT_EQ(FindBundledFile("NUTRDB", folders), second.path() / "NUTRDB");
}

TEST(BundledData, TheRunningProgramIsThisTestBinary) {
  EXPECT_EQ(RunningProgram().filename(), "nutrimap_tests");
}

}  // namespace
}  // namespace nutrimap
