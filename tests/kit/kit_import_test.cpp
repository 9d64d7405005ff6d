// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit import, run as a user would, in a temporary folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "food/food_file.h"
#include "food/food_record.h"
#include "kit_run.h"
#include "lock_holder.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::NamesIn;
using testing::RunKitIn;
using testing::TempFolder;
using Outcome = testing::KitOutcome;

// The two foods stand in reverse alphabetical order and in mixed case, so the records read back
// show both the sorting and the change to capitals. The quoted description holds a comma that must
// not split the field, and the lines end in CR LF.
constexpr const char* kFoods =
    "Description,kcal,fibre,carbohydrate,fat,protein\r\n"
    "\"Bread, whole-wheat (1 slice)\",81,1.92,13.67,1.12,3.98\r\n"
    "Apples raw (1 cup),65,3,17.26,0.21,0.33\r\n";

TEST(KitImport, BuildsAFoodFileFromAFileOrFromStandardInput) {
  // Without an input name the command reads standard input, which the folder's file named "stdin"
  // supplies. Both routes must give the same report and the same records.
  for (const bool fromStdin : {false, true}) {
    TempFolder folder;
    folder.Write(fromStdin ? "stdin" : "foods.csv", kFoods);
    const Outcome run = RunKitIn(folder, fromStdin ? "import NUTRDB" : "import NUTRDB foods.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "2 foods written to NUTRDB\n");

    FoodFile file;
    ASSERT_NO_THROW(file.Open((folder.path() / "NUTRDB").string()));
    // Records count from 1: two foods fill records 1 and 2, which puts the end marker in record 3.
    EXPECT_EQ(file.EndMarkerRecord, 3);
    // A record is 80 characters: the description padded to 56 (18 + 38 here), then 24 for the five
    // amounts. To fit its column 17.26 is rounded to 17.3, and 0.21 loses its leading zero.
    EXPECT_EQ(file.ReadFoodRecord(1),
              "APPLES RAW (1 CUP)" + std::string(38, ' ') + "  65    3 17.3  .21  .33");
    EXPECT_EQ(DescriptionOf(file.ReadFoodRecord(2)),
              "BREAD, WHOLE-WHEAT (1 SLICE)" + std::string(28, ' '));
  }
}

TEST(KitImport, ABadLineStopsItWithTheLineAndLeavesNoFile) {
  struct Case {
    const char* csv;
    const char* message;
  };
  const Case cases[] = {
      {"APPLE,52,2.4,13.8,0.2,0.3\nPEAR,57,3.1,15.2,0.1\n",
       "nutrimap-kit import: standard input: line 2: missing field: 5 of the 6 fields"},
      {"description,kcal,fibre,carbohydrate,fat,protein\nAPPLE,lots,2.4,13.8,0.2,0.3\n",
       "nutrimap-kit import: standard input: line 2: kcal \"lots\" is not a decimal number\n"},
      {"", "nutrimap-kit import: standard input: line 1: no food in the input\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("stdin", c.csv);
    const Outcome run = RunKitIn(folder, "import NUTRDB");
    EXPECT_EQ(run.status, 1) << c.csv;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The first case needs it, as its expected text stops before the end of the message.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"stdin"}) << c.csv;
  }
}

TEST(KitImport, ReplacesAnExistingFileOnlyWithForce) {
  TempFolder folder;
  folder.Write("foods.csv", kFoods);
  folder.Write("NUTRDB", "the user's own food file");

  Outcome run = RunKitIn(folder, "import NUTRDB foods.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nutrimap-kit import: NUTRDB: exists; give --force to replace it\n");
  EXPECT_EQ(folder.Read("NUTRDB"), "the user's own food file");

  // The option is accepted before or after the output's name.
  for (const char* args : {"--force NUTRDB foods.csv", "NUTRDB --force foods.csv"}) {
    // The earlier pass left a valid food file here. Without putting the plain text back, the
    // second pass could open that old result and succeed even if nothing had been replaced.
    folder.Write("NUTRDB", "the user's own food file");
    run = RunKitIn(folder, std::string("import ") + args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    FoodFile file;
    EXPECT_NO_THROW(file.Open((folder.path() / "NUTRDB").string())) << args;
  }
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"NUTRDB", "foods.csv"}));
}

TEST(KitImport, UsageErrorsExitWithTwo) {
  // In turn: no output name, a misspelt long option, an unknown short option, one operand too
  // many, and "-" where the output's name belongs. These give status 2, which sets them apart from
  // the status 1 of an import that was understood but failed.
  for (const char* args : {"", "--forse NUTRDB", "-x NUTRDB", "NUTRDB a.csv b.csv", "-"}) {
    TempFolder folder;
    const Outcome run = RunKitIn(folder, std::string("import ") + args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find("usage: nutrimap-kit import [--force] NUTRDB [FOODS.csv]"),
              std::string::npos)
        << args << ": " << run.err;
    EXPECT_TRUE(NamesIn(folder).empty()) << args;
  }
}

TEST(KitImport, AMissingInputIsReportedAndWritesNothing) {
  TempFolder folder;
  const Outcome run = RunKitIn(folder, "import NUTRDB nowhere.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nutrimap-kit import: nowhere.csv: No such file or directory\n");
  EXPECT_TRUE(NamesIn(folder).empty());
}

TEST(KitImport, AFolderInEitherPlaceOrMissingIsNamedAndNothingIsWritten) {
  struct Case {
    const char* args;
    const char* message;
  };
  // Each message repeats the name as typed, so "sub/" keeps its slash. A folder as the output is
  // refused with --force too.
  const Case cases[] = {
      {"NUTRDB sub", "nutrimap-kit import: sub: Is a directory\n"},
      {"NUTRDB sub/", "nutrimap-kit import: sub/: Is a directory\n"},
      {"sub foods.csv", "nutrimap-kit import: sub: Is a directory\n"},
      {"--force sub foods.csv", "nutrimap-kit import: sub: Is a directory\n"},
      // The output named as given, not the temporary file beside it.
      {"missing/NUTRDB foods.csv",
       "nutrimap-kit import: missing/NUTRDB: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("foods.csv", kFoods);
    std::filesystem::create_directory(folder.path() / "sub");
    const Outcome run = RunKitIn(folder, std::string("import ") + c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err, c.message) << c.args;
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"foods.csv", "sub"})) << c.args;
    // The folder is looked into as well, since an output placed inside it would not change the
    // list of names above.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "sub")) << c.args;
  }
}

TEST(KitImport, TakesOverTheTemporaryFileOfAKilledRun) {
  TempFolder folder;
  folder.Write("foods.csv", kFoods);
  // This is the name an import to NUTRDB gives its own temporary file, so the leftover is directly
  // in the new run's way. It must neither block the run nor remain afterwards.
  folder.Write(".NUTRDB.new", "half a food file from a run that was killed");
  const Outcome run = RunKitIn(folder, "import NUTRDB foods.csv");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"NUTRDB", "foods.csv"}));
  FoodFile file;
  EXPECT_NO_THROW(file.Open((folder.path() / "NUTRDB").string()));
}

TEST(KitImport, AFileSizeLimitIsAFailedWriteThatLeavesNoFile) {
  // 60 foods make a food file of 4,880 bytes, over a limit of 1,000: the tool must say so
  // and clean up rather than be ended by the limit's signal with its temporary file left.
  TempFolder folder;
  std::string csv = "description,kcal,fibre,carbohydrate,fat,protein\r\n";
  // The numbers 10 to 69 give 60 foods of 19 bytes a line, 1,140 bytes in all. The input is itself
  // over the limit, so it has to be written before the limit is set.
  for (int i = 10; i < 70; ++i) csv += "FOOD " + std::to_string(i) + ",1,1,1,1,1\r\n";
  folder.Write("foods.csv", csv);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  // Only the soft limit is lowered. The hard limit stays as it was, which lets an unprivileged
  // process raise the soft one again.
  limited.rlim_cur = 1000;
  // The limit applies to this test process and is inherited by the command it starts.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Outcome run = RunKitIn(folder, "import NUTRDB foods.csv");
  // The old limit comes back before the results are checked, so a failed check cannot leave later
  // tests running under it.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"foods.csv"}));
}

TEST(KitImport, AReportThatCannotBeWrittenIsAFailure) {
  TempFolder folder;
  folder.Write("foods.csv", kFoods);
  // Writes to /dev/full fail for lack of space, so the closing report is lost, and the status has
  // to show that even though the foods themselves were readable.
  const Outcome run = RunKitIn(folder, "import NUTRDB foods.csv", "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nutrimap-kit: standard output: No space left on device\n");
}

// More foods than the list shows are refused, unless forced, and then the foods out of its
// reach are named.
TEST(KitImport, RefusesMoreFoodsThanTheListShowsUnlessForced) {
  // The cases sit on both sides of the limit: 2,499 foods pass silently and 2,500 are refused.
  // With --force the status is 0 but a warning counts the foods out of reach: 2,500 - 2,499 = 1
  // and 3,500 - 2,499 = 1,001.
  const struct {
    int foods;
    const char* args;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {2499, "import NUTRDB foods.csv", 0, "2,499 foods written to NUTRDB\n", ""},
      {2500, "import NUTRDB foods.csv", 1, "",
       "nutrimap-kit import: NUTRDB: 2,500 foods are more than NUTRIMAP's list shows (2,499); "
       "give --force to write them all the same\n"},
      {2500, "import --force NUTRDB foods.csv", 0, "2,500 foods written to NUTRDB\n",
       "nutrimap-kit import: warning: NUTRIMAP's list shows only the first 2,499 foods; the "
       "last 1 cannot be reached there\n"},
      {3500, "import --force NUTRDB foods.csv", 0, "3,500 foods written to NUTRDB\n",
       "nutrimap-kit import: warning: NUTRIMAP's list shows only the first 2,499 foods; the "
       "last 1,001 cannot be reached there\n"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::string csv;
    for (int i = 1; i <= c.foods; ++i) csv += "FOOD " + std::to_string(i) + ",1,1,1,1,1\n";
    folder.Write("foods.csv", csv);
    const Outcome run = RunKitIn(folder, c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.out, c.out) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    // NUTRDB must exist exactly when the status is 0, so a refusal leaves no output behind.
    EXPECT_EQ(std::filesystem::exists(folder.path() / "NUTRDB"), c.status == 0) << c.args;
  }
}

TEST(KitImport, SaysWhenTheInputIsNotUtf8) {
  TempFolder folder;
  // In UTF-8 the byte 0xC9 opens a two-byte character and needs a byte from 0x80 to 0xBF after it;
  // here a space follows. That space also ends the hex escape, which would otherwise take in a
  // following hex digit.
  folder.Write("stdin", "APPLE,1,1,1,1,1\nCAF\xC9 AU LAIT,1,1,1,1,1\n");
  const Outcome run = RunKitIn(folder, "import NUTRDB");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "nutrimap-kit import: standard input: line 2: the input is not UTF-8 text (byte 0xC9); "
            "save it as UTF-8\n");
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"stdin"});
}

}  // namespace
}  // namespace nutrimap

namespace nutrimap {
namespace {

// While a program holds the food file, import --force leaves it alone and says why; once
// the program has ended the same command replaces it.
TEST(KitImport, RefusesAFoodFileARunningProgramHolds) {
  TempFolder folder;
  folder.Write("foods.csv", kFoods);
  folder.Write("NUTRDB", testing::NumberedFoodFile(3));
  const std::vector<std::string> names = NamesIn(folder);
  {
    // The second argument is the name the holder goes by, from which the refusal gets the words "a
    // running NUTRIMAP". The lock lasts until the end of this block, so the command after it finds
    // the file free.
    const testing::HeldLock running((folder.path() / "NUTRDB").string(), "nutrimap");
    const Outcome run = RunKitIn(folder, "import --force NUTRDB foods.csv");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "nutrimap-kit import: NUTRDB is in use by a running NUTRIMAP\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder.Read("NUTRDB"), testing::NumberedFoodFile(3));
    EXPECT_EQ(NamesIn(folder), names);
  }
  const Outcome after = RunKitIn(folder, "import --force NUTRDB foods.csv");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(after.out, "2 foods written to NUTRDB\n");
}

// A food file nobody may write, in a folder nobody may write in, exported by a process
// without the power to override modes (root's is dropped from the child's bounding set).
TEST(FoodExportTool, ExportsAFoodFileItMayOnlyRead) {
  TempFolder folder;
  // The exported text and the messages need a folder of their own, because the shell could not
  // create them in the read-only one.
  TempFolder output;
  folder.Write("NUTRDB", testing::NumberedFoodFile(3));
  ::chmod((folder.path() / "NUTRDB").c_str(), 0444);
  ::chmod(folder.path().c_str(), 0555);
  const std::string command =
      "cd '" + folder.path().string() +
      "' && setpriv --bounding-set -dac_override,-dac_read_search '" NUTRIMAP_BINARY_DIR
      "/nutrimap-kit' export NUTRDB > '" +
      output.path().string() + "/out' 2> '" + output.path().string() + "/err'";
  // The result is a wait status, to be decoded before it is compared. The folder's write
  // permission is restored right after the run, ahead of any assertion that could leave the test,
  // so that its contents can be removed.
  const int raw = std::system(command.c_str());
  ::chmod(folder.path().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << output.Read("err");
  EXPECT_EQ(output.Read("err"), "");
  const std::string csv = output.Read("out");
  // Three foods and a header line make four line ends.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv;
}

}  // namespace
}  // namespace nutrimap
