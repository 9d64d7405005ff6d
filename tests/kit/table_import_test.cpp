// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit's food files made from food tables: usda over the shipped SR28 table, import
// --from sr over USDA SR21 as published and --from off over an Open Food Facts export, and
// every refusal, which leaves the folder as it was.
#include "kit/table_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "folder_snapshot.h"
#include "food/food_file.h"
#include "food/food_record.h"
#include "kit/command.h"
#include "kit_run.h"
#include "lock_holder.h"
#include "program_run.h"

namespace nutrimap::kit {
namespace {

using nutrimap::testing::Snapshot;
using nutrimap::testing::TempFolder;

const std::string kTable = std::string(NUTRIMAP_BINARY_DIR) + "/data/usda-sr28.table";
const std::string kBundled = std::string(NUTRIMAP_BINARY_DIR) + "/data/NUTRDB";
const std::string kSr21 = std::string(NUTRIMAP_BINARY_DIR) + "/../sr21";
const std::string kOff = std::string(NUTRIMAP_FIXTURE_DIR) + "/off-export.tsv";

// import's entry as the import command gives it to RunImportFrom.
const Command kImport = {"import",
                         "",
                         "usage: nutrimap-kit import [--from sr|off] NUTRDB FILE\n",
                         "",
                         kImportOptions,
                         "",
                         nullptr};

using Outcome = nutrimap::testing::KitOutcome;

// The command line of usda, or of import with its arguments after the command's name.
Outcome Kit(const std::vector<std::string>& args) {
  if (args.front() != "import") return nutrimap::testing::Kit(args);
  return nutrimap::testing::Captured([&args](CommandIo& io) {
    return RunImportFrom(kImport, std::vector<std::string>(args.begin() + 1, args.end()), io)
        .value_or(-1);
  });
}

std::vector<std::string> Descriptions(const std::string& path) {
  FoodFile file;
  file.Open(path);
  std::vector<std::string> out;
  for (long n = 1; n < file.EndMarkerRecord; ++n) {
    std::string description(DescriptionOf(file.ReadFoodRecord(n)));
    out.push_back(description.erase(description.find_last_not_of(' ') + 1));
  }
  return out;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Without options, usda makes the bundled food file and its nutrient table, byte for byte.
TEST(UsdaCommand, WithoutOptionsMakesTheBundledFoodFile) {
  const TempFolder folder;
  const std::string out = (folder.path() / "NUTRDB").string();
  const Outcome outcome = Kit({"usda", out, "--table", kTable});
  ASSERT_EQ(outcome.status, kDone) << outcome.err;
  EXPECT_EQ(outcome.out, "2,400 foods written to " + out + " (of 5,511 foods to choose from in " +
                             kTable + ")\n" + "nutrients in " + out +
                             ".nutrients: 1,151 foods with all 29, 1,249 with some, 0 with none\n");
  EXPECT_EQ(Bytes(out), Bytes(kBundled));
  EXPECT_EQ(Bytes(out + ".nutrients"), Bytes(kBundled + ".nutrients"));
}

// Every food per 100 g; a small list of fish; an existing file replaced with --force.
TEST(UsdaCommand, OptionsChooseThePortionsAndTheFoods) {
  const TempFolder folder;
  const std::string out = (folder.path() / "NUTRDB").string();
  ASSERT_EQ(Kit({"usda", out, "--table", kTable, "--portion", "100g"}).status, kDone);
  const std::vector<std::string> per100 = Descriptions(out);
  EXPECT_EQ(per100.size(), 2400u);
  for (const std::string& description : per100)
    EXPECT_TRUE(description.ends_with(" (100G)")) << description;

  const Outcome fish = Kit({"usda", out, "--table", kTable, "--group", "15", "--words", "salmon",
                            "--limit", "5", "--force"});
  ASSERT_EQ(fish.status, kDone) << fish.err;
  const std::vector<std::string> salmon = Descriptions(out);
  ASSERT_EQ(salmon.size(), 5u);
  for (const std::string& description : salmon)
    EXPECT_NE(description.find("SALMON"), std::string::npos) << description;

  // --group and --words given again add to what they chose, as one list does.
  const std::string listed = (folder.path() / "LISTED").string();
  const std::string repeated = (folder.path() / "REPEATED").string();
  ASSERT_EQ(
      Kit({"usda", listed, "--table", kTable, "--group", "15,01", "--words", "raw,fresh"}).status,
      kDone);
  ASSERT_EQ(Kit({"usda", repeated, "--table", kTable, "--group", "15", "--words", "raw", "--group",
                 "01", "--words", "fresh"})
                .status,
            kDone);
  EXPECT_EQ(Bytes(listed), Bytes(repeated));
  EXPECT_NE(Bytes(listed), Bytes(out));
}

// SR21 as Debian's gourmand package ships it: the folder of ABBREV.txt and WEIGHT.txt, or
// ABBREV.txt with WEIGHT.txt beside it, gives the same file.
TEST(ImportFrom, SrTakesTheFolderOrItsAbbrevFile) {
  const TempFolder folder;
  const std::string byFolder = (folder.path() / "A").string();
  const std::string byFile = (folder.path() / "B").string();
  const Outcome outcome = Kit({"import", "--from", "sr", byFolder, kSr21, "--limit", "300"});
  ASSERT_EQ(outcome.status, kDone) << outcome.err;
  EXPECT_NE(outcome.out.find("300 foods written to " + byFolder), std::string::npos);
  // SR21's ABBREV.txt holds the nutrients elsewhere than SR28's: none is taken.
  EXPECT_NE(outcome.out.find("no nutrient table written"), std::string::npos) << outcome.out;
  EXPECT_FALSE(std::filesystem::exists(byFolder + ".nutrients"));
  ASSERT_EQ(Kit({"import", byFile, kSr21 + "/ABBREV.txt", "--from", "sr", "--limit", "300"}).status,
            kDone);
  EXPECT_EQ(Bytes(byFolder), Bytes(byFile));
  // "--" ends the options here as in every command.
  const std::string afterDashes = (folder.path() / "C").string();
  const Outcome dashes =
      Kit({"import", "--from", "sr", "--limit", "300", "--", afterDashes, kSr21});
  ASSERT_EQ(dashes.status, kDone) << dashes.err;
  EXPECT_EQ(Bytes(afterDashes), Bytes(byFolder));
  // Without --from the import is the program's own CSV, which is not this module's.
  std::istringstream in;
  std::ostringstream none;
  CommandIo io{in, none, none};
  EXPECT_FALSE(RunImportFrom(kImport, {byFile, "foods.csv"}, io));
}

TEST(ImportFrom, OffMakesTheExportsProducts) {
  const TempFolder folder;
  const std::string out = (folder.path() / "NUTRDB").string();
  const Outcome outcome = Kit({"import", "--from", "off", out, kOff});
  ASSERT_EQ(outcome.status, kDone) << outcome.err;
  const std::vector<std::string> descriptions = Descriptions(out);
  EXPECT_EQ(descriptions.size(), 5u);
  EXPECT_EQ(descriptions.front(), "CREME FRAICHE EPAISSE (100G)");
}

// A refused or failed command writes nothing: the folder is as it was, and the status and
// message say why.
TEST(TableImportRefusals, LeaveTheFolderAsItWas) {
  struct Case {
    std::vector<std::string> args;  // OUT stands for the file in the folder
    int status;
    const char* message;  // a piece of standard error
  };
  const Case cases[] = {
      {{"usda", "OUT", "--table", kTable}, kFailed, "OUT: exists; give --force to replace it"},
      {{"usda", "NEW", "--table", kTable, "--limit", "2500"},
       kFailed,
       "2,500 foods, more than NUTRIMAP's list shows (2,499); --force writes them"},
      {{"usda", "NEW", "--table", kTable, "--portion", "cup"},
       kUsage,
       "--portion is household or 100g, not cup"},
      {{"usda", "NEW", "--table", kTable, "--group", "5"},
       kUsage,
       "--group takes two-digit groups, not 5"},
      {{"usda", "NEW", "--table", kTable, "--limit", "0"},
       kUsage,
       "--limit takes a whole number of foods, not 0"},
      {{"usda", "NEW", "--table", kTable, "--words"}, kUsage, "--words needs a value"},
      {{"usda", "NEW", "EXTRA", "--table", kTable}, kUsage, "one food file at most"},
      {{"usda", "NEW", "--table", kTable, "--colour"}, kUsage, "unknown option --colour"},
      {{"usda", "NEW", "--table", kTable, "--words", "zzyzx"},
       kFailed,
       "no food of the table is what was asked for"},
      {{"usda", "NEW", "--table", kOff},
       kFailed,
       "line 1: not the compact USDA table of this program"},
      {{"usda", "NEW", "--table", "/no/such/table"},
       kFailed,
       "/no/such/table: No such file or directory"},
      {{"import", "--from", "xls", "NEW", kOff}, kUsage, "--from is sr or off, not xls"},
      {{"import", "NEW", kOff, "--from"}, kUsage, "--from needs a value: sr or off"},
      {{"import", "--from", "off", "NEW", kOff, "--group", "15"},
       kUsage,
       "--group chooses USDA food groups, which Open Food Facts lacks"},
      {{"import", "--from", "off", "NEW"}, kUsage, "a food file and a table to read"},
      {{"import", "--from", "sr", "NEW", kOff}, kFailed, "not an ABBREV.txt line"},
      {{"import", "--from", "off", "NEW", kTable}, kFailed, "no product_name column"},
      {{"import", "--from", "sr", "NEW", "/"}, kFailed, "//ABBREV.txt: No such file"},
  };
  for (const Case& c : cases) {
    const TempFolder folder;
    folder.Write("OUT", "the food file the user keeps");
    const auto before = Snapshot(folder.path());
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
      args.push_back(arg == "OUT" || arg == "NEW" ? (folder.path() / arg).string() : arg);
    const Outcome outcome = Kit(args);
    std::string expected = c.message;
    if (expected.starts_with("OUT:"))
      expected = (folder.path() / "OUT").string() + expected.substr(3);
    EXPECT_EQ(outcome.status, c.status) << args[1] << " " << outcome.err;
    EXPECT_NE(outcome.err.find(expected), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Snapshot(folder.path()), before) << outcome.err;
  }
}

// A food file a running NUTRIMAP holds is never replaced, whichever table it would come from.
TEST(TableImportRefusals, AFoodFileInUseIsLeftAlone) {
  const std::vector<std::vector<std::string>> calls = {
      {"usda", "NUTRDB", "--table", kTable, "--force"},
      {"import", "--from", "off", "--force", "NUTRDB", kOff},
  };
  for (const auto& call : calls) {
    const TempFolder folder;
    const std::string nutrdb = (folder.path() / "NUTRDB").string();
    folder.Write("NUTRDB", Bytes(kBundled));
    const testing::HeldLock running(nutrdb, "nutrimap");
    const auto before = Snapshot(folder.path());
    std::vector<std::string> args = call;
    std::replace(args.begin(), args.end(), std::string("NUTRDB"), nutrdb);
    const Outcome outcome = Kit(args);
    EXPECT_EQ(outcome.status, kFailed) << call[0];
    EXPECT_NE(outcome.err.find("is in use by a running NUTRIMAP"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(Snapshot(folder.path()), before) << call[0];
  }
}

}  // namespace
}  // namespace nutrimap::kit
