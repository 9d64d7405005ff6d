// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit init: the copy of the bundled food file it makes, and every folder it leaves
// as it found it (one that has a NUTRDB, even a dangling link, a missing bundled file).
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kit/init.h"
#include "program_run.h"

namespace nutrimap::kit {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Init(const fs::path& folder, const std::optional<fs::path>& bundled) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CommandIo io{in, out, err};
  const int status = InitFolder(folder, bundled, {"/nowhere/share/nutrimap"}, io);
  return {status, out.str(), err.str()};
}

// How many names the folder holds.
long EntriesIn(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

class KitInit : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Write("NUTRDB", testing::ReadFixture("nutrdb-15"));
    bundled = data.path() / "NUTRDB";
  }
  TempFolder data;  // stands for the installed share/nutrimap
  TempFolder diets;
  fs::path bundled;
};

TEST_F(KitInit, CopiesTheBundledFoodFileIntoANewFolderAndItsParents) {
  const fs::path folder = diets.path() / "a" / "week";
  const Outcome outcome = Init(folder, bundled);
  EXPECT_EQ(outcome.status, kDone) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find((folder / "NUTRDB").string()), std::string::npos) << outcome.out;
  EXPECT_EQ(EntriesIn(folder), 1);
  EXPECT_EQ(testing::ReadFixture("nutrdb-15"), diets.Read("a/week/NUTRDB"));
}

// A folder that has its food file (its own, or a link to one) is kept as it is and said so,
// with status 0; anything else in the food file's place is a failure. Nothing is ever copied
// over what is there.
TEST_F(KitInit, NeverCopiesOverAnExistingFoodFile) {
  struct Case {
    const char* what;
    void (*plant)(const TempFolder& folder);
    int status;
    long entries;  // what the folder holds afterwards
  };
  const Case cases[] = {
      {"a food file of its own",
       [](const TempFolder& f) { f.Write("NUTRDB", testing::MarkerRecord()); }, kDone, 1},
      {"a link to a food file",
       [](const TempFolder& f) {
         f.Write("FOODS", testing::MarkerRecord());
         fs::create_symlink("FOODS", f.path() / "NUTRDB");
       },
       kDone, 2},
      {"a link leading nowhere",
       [](const TempFolder& f) { fs::create_symlink("gone", f.path() / "NUTRDB"); }, kFailed, 1},
      {"a folder", [](const TempFolder& f) { fs::create_directory(f.path() / "NUTRDB"); }, kFailed,
       1},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    c.plant(folder);
    const fs::path target = folder.path() / "NUTRDB";
    const fs::file_type before = fs::symlink_status(target).type();
    const Outcome outcome = Init(folder.path(), bundled);
    EXPECT_EQ(outcome.status, c.status) << c.what;
    if (c.status == kDone) {
      EXPECT_EQ(outcome.out,
                "kept " + target.string() + ", which was already there; nothing was copied\n")
          << c.what;
      EXPECT_EQ(outcome.err, "") << c.what;
      EXPECT_EQ(folder.Read("NUTRDB"), testing::MarkerRecord()) << c.what;
    } else {
      EXPECT_EQ(outcome.out, "") << c.what;
      EXPECT_EQ(outcome.err,
                "nutrimap-kit init: " + target.string() + ": already exists; nothing was copied\n")
          << c.what;
    }
    EXPECT_EQ(fs::symlink_status(target).type(), before) << c.what;
    EXPECT_EQ(EntriesIn(folder.path()), c.entries) << c.what;
    EXPECT_FALSE(fs::exists(folder.path() / "gone")) << c.what;
  }
}

TEST_F(KitInit, WithoutTheBundledFileSaysWhereItLookedAndMakesNothing) {
  const fs::path folder = diets.path() / "new";
  const Outcome outcome = Init(folder, std::nullopt);
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(outcome.err,
            "nutrimap-kit init: NUTRDB: the bundled food file is not installed (looked in "
            "/nowhere/share/nutrimap)\n");
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(KitInit, AFolderThatCannotBeMadeIsNamed) {
  diets.Write("file", "");
  const Outcome outcome = Init(diets.path() / "file" / "sub", bundled);
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(
      outcome.err.rfind("nutrimap-kit init: " + (diets.path() / "file" / "sub").string() + ": ", 0),
      0u)
      << outcome.err;
}

TEST(KitInitCommandLine, TakesOneFolderAndNoOption) {
  for (const auto& args : {std::vector<std::string>{"init", "a", "b"}, {"init", "--force"}}) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    CommandIo io{in, out, err};
    EXPECT_EQ(RunKit(args, io), kUsage) << args[1];
    EXPECT_NE(err.str().find("usage: nutrimap-kit init [FOLDER]"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace nutrimap::kit
