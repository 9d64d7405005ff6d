// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Every reader of nutrimap-kit refuses a named pipe, a device and a folder before opening it:
// opening a named pipe for reading would wait for a writer, and a device may never end. Each
// case runs the built command under `timeout`, so a reader that waits fails the test (status
// 124) rather than hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/command.h"
#include "kit_run.h"

namespace nutrimap::kit {
namespace {

using nutrimap::testing::KitOutcome;
using nutrimap::testing::TempFolder;

TEST(KitSpecialFiles, EveryReaderRefusesAPipeADeviceAndAFolderAtOnce) {
  const TempFolder folder;
  ASSERT_EQ(::mkfifo((folder.path() / "PIPE").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.path() / "SUB");
  std::filesystem::copy_file(nutrimap::testing::BundledFoodFile(), folder.path() / "NUTRDB");
  folder.Write("LUNCH.DIE", "");
  // Each reader with SPECIAL where the file it reads goes.
  const std::vector<std::string> readers = {
      "import NEW SPECIAL",
      "import --from off NEW SPECIAL",
      "import --from sr NEW SPECIAL",
      "usda NEW --table SPECIAL",
      "export SPECIAL out.csv",
      "export-diet SPECIAL",
      "recipe NUTRDB SPECIAL --servings 1 --name DISH",
      "portion SPECIAL 'APPLES (1 CUP, 125G)' 50",
      "find SPECIAL apple",
      "check SPECIAL",
      "report SPECIAL",
      "report --goals SPECIAL LUNCH.DIE",
  };
  struct Special {
    std::string path;
    std::string reason;
  };
  const std::vector<Special> specials = {
      {"PIPE", "PIPE: a named pipe, not a plain file"},
      {"/dev/zero", "/dev/zero: a device, not a plain file"},
      {"SUB", "SUB: Is a directory"},
  };
  for (const Special& special : specials) {
    for (std::string args : readers) {
      // sr's table may be the folder that holds its files.
      if (special.path == "SUB" && args.starts_with("import --from sr")) continue;
      args.replace(args.find("SPECIAL"), 7, special.path);
      const KitOutcome outcome = nutrimap::testing::RunKitIn(folder, args, ".out", 10);
      EXPECT_EQ(outcome.status, kFailed) << args << "\n" << outcome.err;
      EXPECT_NE(outcome.err.find(special.reason), std::string::npos) << args << "\n" << outcome.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "NEW"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.csv"));
}

}  // namespace
}  // namespace nutrimap::kit
