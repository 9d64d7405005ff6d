// Where the programs look for their installed data: beside their own bin/ folder first, then
// under the configured prefix, and only at regular files.
#include "platform/bundled_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(BundledData, LooksBesideTheProgramFirstThenUnderThePrefix) {
  const std::vector<fs::path> folders = BundledDataFolders("/opt/x/bin/nutrimap");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], fs::path("/opt/x/share/nutrimap"));
  EXPECT_EQ(folders[1].filename(), "nutrimap");
  EXPECT_EQ(BundledDataFolders("").size(), 1u);
  EXPECT_EQ(BundledDataFolders("").front(), folders[1]);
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
