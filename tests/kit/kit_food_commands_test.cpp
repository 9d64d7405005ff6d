// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// recipe, portion, find and check run as a user would, in a temporary folder: known answers
// on the bundled foods and USDA's own values, the new food at its sorted place, and every
// writer refused while a NUTRIMAP holds the food file, with every file left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "folder_snapshot.h"
#include "food/food_file.h"
#include "food/food_import.h"
#include "food/food_portion.h"
#include "food/food_record.h"
#include "kit_run.h"
#include "lock_holder.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::KitOutcome;
using testing::MarkerRecord;
using testing::NumberedFoodFile;
using testing::Record;
using testing::RunKitIn;
using testing::TempFolder;

const std::string kBundled = testing::BundledFoodFile();
const std::string kOffExport = std::string(NUTRIMAP_FIXTURE_DIR) + "/off-export.tsv";

// A food file of these records, sorted, with its marker.
std::string FoodFileOf(std::vector<std::string> records) {
  SortFoodRecords(records);
  return FoodFileBytes(records);
}

// A diet file whose first lines are these, the rest blank.
std::string DietFileOf(const std::vector<std::string>& lines) {
  DietState diet;
  for (size_t i = 0; i < lines.size(); ++i) diet.DietList[i] = lines[i];
  return DietFileBytes(diet);
}

// The record a writing command reports: "NUTRDB: record N: " and the record.
std::string ReportedRecord(const KitOutcome& run) {
  const size_t at = run.out.find(": record ");
  if (at == std::string::npos) return "";
  const size_t start = run.out.find(": ", at + 2) + 2;
  return run.out.substr(start, run.out.size() - start - 1);
}

TEST(KitFind, FindsBundledFoodsByAllTheirWordsWholeWordsFirst) {
  // "%5d  " and the record: its number in the list, its description and its values.
  const struct {
    const char* args;
    std::vector<std::string> lines;
  } cases[] = {
      // BANANA is a whole word in the pepper's description, only part of BANANAS.
      {"BANANA RAW",
       {" 1498  PEPPER, BANANA, RAW (1 MEDIUM, 46G)                       12 1.56 2.46  .21  .76",
        "   92  BANANAS, RAW (1 MEDIUM, 118G)                            105 3.07   27  .39 1.29"}},
      // The plain breasts named CHICKEN (USDA's CHCKN and CHICKN among them, spelled one
      // way), then the foods writing BREAST in full, not named CHICKEN alone.
      {"chicken brst",
       {"  616  CHICKEN, BRLR OR FRYRS, BRST, SKINLESS, BRSD (3 OZ, 85G) 133    0    0 2.75 27.3",
        "  617  CHICKEN, BRLR OR FRYRS, BRST, SKINLESS, GRLD (3 OZ, 85G) 128    0    0 2.69   26",
        "  618  CHICKEN, BRLR OR FRYRS, BRST, SKINLESS, RAW (3 OZ, 85G)  102    0    0 2.23 19.1",
        "  619  CHICKEN, BRLR, ROTISSERIE, BRST MEAT ONLY (3 OZ, 85G)    122    0    0 3.03 23.8",
        "  621  CHICKEN, BRLRS OR FRYRS, BRST, RSTD (1/2 BREAST, 86G)    142    0    0 3.07 26.7",
        "  608  CHICKEN BREAST FAT-FREE MESQ FLAVOR (1 SERVING, 42G)      34    0  .95  .16 7.06",
        "  609  CHICKEN BREAST OVEN-ROASTED FAT-FREE (1 SERVING, 42G)     33    0  .91  .16 7.05",
        "  610  CHICKEN BREAST TENDERS, BREADED, UNCKD (1 PIECE, 15G)     39  .17 2.25 2.36 2.21",
        "  611  CHICKEN BREAST TENDERS, MICROWAVED (1 PIECE, 15G)         38    0 2.63 1.93 2.45",
        " 1435  OVEN-ROASTED CHICKEN BREAST ROLL (1 SERVING, 56G)         75    0    1 4.28 8.17"}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const KitOutcome run = RunKitIn(folder, "find '" + kBundled + "' " + c.args);
    EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(run.out, expected) << c.args;
  }
  // The words in another order find the same foods.
  EXPECT_EQ(RunKitIn(folder, "find '" + kBundled + "' BRST CHICKEN").out,
            RunKitIn(folder, "find '" + kBundled + "' CHICKEN BRST").out);
  const KitOutcome none = RunKitIn(folder, "find '" + kBundled + "' BANANA ZUCCHINI");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "nutrimap-kit find: " + kBundled + ": no food holds all of those words\n");
}

TEST(KitFind, TakesEachWordInEveryOneOfItsSpellingsNamedFoodsFirst) {
  TempFolder folder;
  const std::string processed = Record("CHICKEN BREAST FAT-FREE MESQ FLAVOR (1 SERVING, 42G)");
  const std::string roasted = Record("CHICKEN, BRLRS OR FRYRS, BRST, RSTD (1 CUP, 140G)");
  const std::string instant = Record("CEREALS, OATS, INST, DRY (1 PACKET, 45G)");
  const std::string oats = Record("OATS (1 CUP, 156G)");
  const std::string pepper = Record("PEPPERS, SWT, RED, RAW (1 CUP, 149G)");
  const std::string fried = Record("TURKEY, BREASTED, FRD (3 OZ, 85G)");
  folder.Write("NUTRDB", FoodFileOf({processed, roasted, instant, oats, pepper, fried}));
  const struct {
    const char* args;
    std::vector<std::string> records;
  } cases[] = {
      // The food named CHICKEN first, though the processed one writes breast in full.
      {"chicken breast", {roasted, processed}},
      {"CHICKEN BRST", {roasted, processed}},
      // Neither is named BRST: the file's order. BREASTED holds BREAST only inside a word.
      {"brst", {processed, roasted, fried}},
      {"oatmeal", {oats, instant}},
      {"peppers sweet", {pepper}},
      {"fried turkey", {fried}},
  };
  for (const auto& c : cases) {
    const KitOutcome run = RunKitIn(folder, std::string("find NUTRDB ") + c.args);
    EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
    std::vector<std::string> found;
    for (size_t at = 0; at + 87 <= run.out.size(); at += 88)
      found.push_back(run.out.substr(at + 7, 80));
    EXPECT_EQ(found, c.records) << c.args << ":\n" << run.out;
  }
}

// The last place a column shows of a value: two decimals under 10, one under 100, whole
// numbers above.
double LastPlace(double value) {
  return value < 10 ? 0.01 : value < 100 ? 0.1 : 1;
}

// Whether the record at 100 g holds the wanted description and values, each as near as a
// portion of the grams can bring it: the portion's values are stored rounded, half their
// last place off at most, and scaled to 100 g that grows by 100 / grams (a banana's 27 g of
// carbohydrate is 26.95 rounded: 22.9 g per 100 g, not USDA's 22.8).
::testing::AssertionResult NearPer100(const std::string& got, const std::string& want,
                                      double grams) {
  if (DescriptionOf(got) != DescriptionOf(want))
    return ::testing::AssertionFailure() << "\"" << got << "\" is not \"" << want << "\"";
  for (FoodColumn column : kFoodColumns) {
    const double a = ParseDecimal(Trimmed(FieldOf(got, column))).value_or(-1);
    const double b = ParseDecimal(Trimmed(FieldOf(want, column))).value_or(-1);
    const double near = LastPlace(b) + LastPlace(b * grams / 100) / 2 * 100 / grams;
    if (std::fabs(a - b) > near * 1.001)
      return ::testing::AssertionFailure() << "\"" << got << "\" is not \"" << want << "\"";
  }
  return ::testing::AssertionSuccess();
}

// USDA's values per 100 g (data/usda_sr28_subset.tsv, by NDB number) rounded to the
// columns, against the bundled portion re-portioned to 100 g.
TEST(KitPortion, AtOneHundredGramsGivesUsdasValuesPer100Grams) {
  const struct {
    const char* ndb;
    const char* description;
    double grams;
    std::string per100g;
  } cases[] = {
      {"09040", "BANANAS, RAW (1 MEDIUM, 118G)", 118,
       Record("BANANAS, RAW (100G)", "89", "2.6", "22.8", ".33", "1.09")},
      {"01009", "CHEESE, CHEDDAR (1 SLICE, 28G)", 28,
       Record("CHEESE, CHEDDAR (100G)", "404", "0", "3.09", "33.3", "22.9")},
      {"01077", "MILK, WHL, 3.25% MILKFAT, W/ ADDED VIT D (1 CUP, 244G)", 244,
       Record("MILK, WHL, 3.25% MILKFAT, W/ ADDED VIT D (100G)", "61", "0", "4.8", "3.25", "3.15")},
      {"09003", "APPLES, RAW, W/ SKN (1 MEDIUM, 182G)", 182,
       Record("APPLES, RAW, W/ SKN (100G)", "52", "2.4", "13.8", ".17", ".26")},
      {"05062", "CHICKEN, BRLR OR FRYRS, BRST, SKINLESS, RAW (3 OZ, 85G)", 85,
       Record("CHICKEN, BRLR OR FRYRS, BRST, SKINLESS, RAW (100G)", "120", "0", "0", "2.62",
              "22.5")},
  };
  TempFolder folder;
  folder.Write("NUTRDB", testing::ReadWholeFile(kBundled));
  const KitOutcome all = RunKitIn(folder, "portion NUTRDB --all 100 PER100G");
  ASSERT_EQ(all.status, 0) << all.err;
  const std::string per100g = folder.Read("PER100G");
  for (const auto& c : cases) {
    const KitOutcome one =
        RunKitIn(folder, std::string("portion NUTRDB '") + c.description + "' 100");
    EXPECT_EQ(one.status, 0) << c.ndb << ": " << one.err;
    EXPECT_TRUE(NearPer100(ReportedRecord(one), c.per100g, c.grams)) << c.ndb;
    // The --all file holds the very record the one food's portion makes.
    EXPECT_NE(per100g.find(ReportedRecord(one)), std::string::npos) << c.ndb << " in --all";
  }
  FoodFile file;
  ASSERT_NO_THROW(file.Open((folder.path() / "PER100G").string()));
}

// --all against the foods made one at a time: each food with a weight at the new weight,
// where two portions of one food become the same food the first of the file's, sorted; a
// file out of order and foods without a weight left out, and counted.
TEST(KitPortion, AllWritesEachFoodAtTheWeightOnceTheFirstOfTheFileKept) {
  const std::vector<std::string> foods = {
      Record("MILK (1 CUP, 244G)", "149", "0", "11.7", "7.93", "7.69"),
      Record("BREAD (1 SLICE, 25G)", "66", ".6", "12.6", ".8", "2.3"),
      Record("SALT", "0"),
      Record("MILK (1 QT, 976G)", "610", "0", "46", "32", "31"),
      Record("APPLES, RAW (100G)", "52", "2.4", "13.8", ".17", ".26"),
      Record("BREAD (2 SLICES, 50G)", "130", "1", "25", "1.6", "4.6"),
      Record("TEA (1 CUP)", "2"),
  };
  std::string file;
  for (const std::string& food : foods) file += food;
  file += MarkerRecord();
  // Made one at a time: the first food of each new description, in the file's order.
  std::vector<std::string> expected;
  std::vector<std::string> named;
  for (const std::string& food : foods) {
    if (!PortionOf(DescriptionOf(food))) continue;
    const WorkedRecord built = RecordAtWeight(food, 100000, "");
    ASSERT_FALSE(built.problem) << food;
    const std::string description(DescriptionOf(built.record));
    if (std::find(named.begin(), named.end(), description) != named.end()) continue;
    named.push_back(description);
    expected.push_back(built.record);
  }
  ASSERT_EQ(expected.size(), 3u);
  TempFolder folder;
  folder.Write("NUTRDB", file);
  const KitOutcome all = RunKitIn(folder, "portion NUTRDB --all 100 PER100G");
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(folder.Read("PER100G"), FoodFileOf(expected));
  EXPECT_EQ(all.out, "3 foods written to PER100G\n");
  EXPECT_EQ(all.err,
            "nutrimap-kit portion: warning: 2 foods left out, whose portion gives no weight in "
            "grams\n"
            "nutrimap-kit portion: warning: 2 foods left out, the same food as an earlier one at "
            "this weight\n");
}

TEST(KitPortion, RefusesAPortionTheFileHoldsAlreadyNamingItsRecord) {
  TempFolder folder;
  const std::string cheddar =
      Record("CHEESE, CHEDDAR (1 CUP, 132G)", "533", "0", "4.08", "44", "30.2");
  folder.Write(
      "NUTRDB",
      FoodFileOf({cheddar, Record("MILK (1 CUP, 244G)", "149", "0", "11.7", "7.93", "7.69")}));
  const KitOutcome first = RunKitIn(folder, "portion NUTRDB 'CHEESE, CHEDDAR (1 CUP, 132G)' 40");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.substr(0, 39), "NUTRDB: record 2: CHEESE, CHEDDAR (40G)");
  const std::string after = folder.Read("NUTRDB");
  for (const char* args : {"portion NUTRDB 'CHEESE, CHEDDAR (1 CUP, 132G)' 40",
                           "portion NUTRDB 'CHEESE, CHEDDAR (1 CUP, 132G)' 40.000"}) {
    const KitOutcome again = RunKitIn(folder, args);
    EXPECT_EQ(again.status, 1) << args;
    EXPECT_EQ(
        again.err,
        "nutrimap-kit portion: NUTRDB: holds \"CHEESE, CHEDDAR (40G)\" already, as record 2\n")
        << args;
    EXPECT_EQ(folder.Read("NUTRDB"), after) << args;
  }
  // Another weight is a new food; portions that each carry their weight draw no warning.
  EXPECT_EQ(RunKitIn(folder, "portion NUTRDB 'CHEESE, CHEDDAR (40G)' 30 --label '1 SLICE'").status,
            0);
  const KitOutcome check = RunKitIn(folder, "check NUTRDB");
  EXPECT_EQ(check.out.find("differs only in its portion"), std::string::npos) << check.out;
}

TEST(KitRecipe, FromADietFileOrACsvTheServingGoesWhereF2WouldPutIt) {
  // Worked by hand in diet_recipe_test: one of A and two of B, in two servings.
  const std::string a = Record("FOOD A (1 CUP, 200G)", "251", ".17", "30.5", "2.53", "10.2");
  const std::string b = Record("FOOD B (1 SLICE, 30G)", "81", "1.92", "13.7", "2.75", "3.98");
  const std::string other = Record("ZUCCHINI (1 CUP, 124G)", "21", "1.24", "3.84", ".4", "1.5");
  const std::string dish = Record("DISH (1 BOWL, 230G)", "207", "2.01", "29", "4.02", "9.08");
  const std::string named = "--servings 2 --name 'dish (1 bowl, 230g)'";
  const struct {
    const char* dishFile;
    std::string bytes;
    std::string args;
  } cases[] = {
      {"LUNCH.DIE", DietFileOf({"   1" + a, "   2" + b}), "recipe NUTRDB LUNCH.DIE " + named},
      {"lunch.csv",
       "quantity,description\r\n1,\"FOOD A (1 CUP, 200G)\"\r\n2,\"food b (1 slice, 30g)\"\r\n",
       "recipe NUTRDB lunch.csv " + named},
      {"Lunch.CSV",
       "1,\"FOOD A (1 CUP, 200G)\"\n1,\"FOOD B (1 SLICE, 30G)\"\n.5,\"FOOD B (1 SLICE, "
       "30G)\"\n.5,\"FOOD B (1 SLICE, 30G)\"\n",
       named + " recipe NUTRDB Lunch.CSV"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("NUTRDB", FoodFileOf({a, b, other}));
    folder.Write(c.dishFile, c.bytes);
    std::string args = c.args;
    if (args.rfind("recipe", 0) != 0)
      args = "recipe " + args.substr(0, args.find(" recipe ")) +
             args.substr(args.find(" recipe ") + 7);
    const KitOutcome run = RunKitIn(folder, args);
    ASSERT_EQ(run.status, 0) << c.dishFile << ": " << run.err;
    EXPECT_EQ(run.out, "NUTRDB: record 1: " + dish + "\n") << c.dishFile;
    EXPECT_EQ(folder.Read("NUTRDB"), FoodFileOf({a, b, other, dish})) << c.dishFile;
  }

  // More than a diet's 20 lines: 25 of B in 25 servings give B back.
  TempFolder folder;
  folder.Write("NUTRDB", FoodFileOf({a, b}));
  std::string csv;
  for (int i = 0; i < 25; ++i) csv += "1,\"FOOD B (1 SLICE, 30G)\"\n";
  folder.Write("big.csv", csv);
  const KitOutcome run = RunKitIn(folder, "recipe NUTRDB big.csv --servings 25 --name 'FOOD B2'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReportedRecord(run), Record("FOOD B2", "81", "1.92", "13.7", "2.75", "3.98"));
}

// The commands that write a food file, each on a folder holding NUTRDB (FOOD A and FOOD B,
// weights in their portions), LUNCH.DIE (one of each), lunch.csv (the same), foods.csv (a
// food list) and LINK, a link to NUTRDB.
struct WriterCase {
  std::string args;
  int status;
  std::string err;    // the whole of standard error, or for status 2 its first line
  bool full = false;  // NUTRDB holds 2,499 foods
};

void MakeFolder(const TempFolder& folder, bool full) {
  const std::string a = Record("FOOD A (1 CUP, 200G)", "251", ".17", "30.5", "2.53", "10.2");
  const std::string b = Record("FOOD B (1 SLICE, 30G)", "81", "1.92", "13.7", "2.75", "3.98");
  folder.Write("NUTRDB", full ? NumberedFoodFile(2499) : FoodFileOf({a, b}));
  folder.Write("LUNCH.DIE", DietFileOf({"   1" + a, "   1" + b}));
  folder.Write("EMPTY.DIE", DietFileOf({}));
  folder.Write("lunch.csv", "1,\"FOOD A (1 CUP, 200G)\"\n1,\"FOOD B (1 SLICE, 30G)\"\n");
  folder.Write("foods.csv", "APPLE (1 CUP, 125G),65,3,17.3,.21,.33\n");
  std::filesystem::create_symlink("NUTRDB", folder.path() / "LINK");
}

testing::FolderSnapshot Contents(const TempFolder& folder) {
  return testing::Snapshot(folder.path());
}

void ExpectRefusedAndUnchanged(const WriterCase& c, const TempFolder& folder) {
  const testing::FolderSnapshot before = Contents(folder);
  const KitOutcome run = RunKitIn(folder, c.args);
  EXPECT_EQ(run.status, c.status) << c.args;
  if (c.status == 2)
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err) << c.args;
  else
    EXPECT_EQ(run.err, c.err) << c.args;
  EXPECT_EQ(run.out, "") << c.args;
  EXPECT_TRUE(Contents(folder) == before) << c.args << ": a file changed";
}

TEST(KitWriters, AreRefusedWhileANutrimapRunsOnTheFoodFile) {
  const std::string inUse = ": NUTRDB is in use by a running NUTRIMAP\n";
  const WriterCase cases[] = {
      {"import --force NUTRDB foods.csv", 1, "nutrimap-kit import" + inUse},
      {"recipe NUTRDB LUNCH.DIE --servings 1 --name DISH", 1, "nutrimap-kit recipe" + inUse},
      {"recipe NUTRDB lunch.csv --servings 1 --name DISH", 1, "nutrimap-kit recipe" + inUse},
      {"portion NUTRDB 'FOOD A (1 CUP, 200G)' 100", 1, "nutrimap-kit portion" + inUse},
      {"portion --force NUTRDB --all 100 NUTRDB", 1, "nutrimap-kit portion" + inUse},
      {"portion LINK 'FOOD A (1 CUP, 200G)' 100", 1,
       "nutrimap-kit portion: LINK is in use by a running NUTRIMAP\n"},
      {"import --from off --force NUTRDB '" + kOffExport + "'", 1, "nutrimap-kit import" + inUse},
      {"usda NUTRDB --force --limit 5", 1, "nutrimap-kit usda" + inUse},
      {"add NUTRDB peppers sweet red raw", 1, "nutrimap-kit add" + inUse},
  };
  for (const WriterCase& c : cases) {
    TempFolder folder;
    MakeFolder(folder, false);
    const testing::HeldLock running((folder.path() / "NUTRDB").string(), "nutrimap");
    ExpectRefusedAndUnchanged(c, folder);
  }
}

TEST(KitWriters, LeaveEveryFileAsItWasWhenTheyFailOrAreRefused) {
  const std::string tooMany =
      ": NUTRDB: 2,500 foods are more than NUTRIMAP's list shows (2,499); give --force to "
      "write them all the same\n";
  const WriterCase cases[] = {
      {"recipe NUTRDB LUNCH.DIE --servings 0 --name DISH", 2,
       "nutrimap-kit recipe: --servings 0 is not more than 0\n"},
      {"recipe NUTRDB LUNCH.DIE --servings 1 --name 'DISH~'", 2,
       "nutrimap-kit recipe: --name: the description holds '~', which no one could type\n"},
      {"recipe NUTRDB LUNCH.DIE --name DISH", 2, "nutrimap-kit recipe: --servings is missing\n"},
      {"recipe NUTRDB NONE.DIE --servings 1 --name DISH", 1,
       "nutrimap-kit recipe: NONE.DIE: No such file or directory\n"},
      {"recipe NUTRDB EMPTY.DIE --servings 1 --name DISH", 1,
       "nutrimap-kit recipe: EMPTY.DIE: the dish has no line\n"},
      {"recipe NUTRDB foods.csv --servings 1 --name DISH", 1,
       "nutrimap-kit recipe: foods.csv: line 1: a line is quantity,description\n"},
      {"recipe NUTRDB LUNCH.DIE --servings .1 --name DISH", 1,
       "nutrimap-kit recipe: LUNCH.DIE: one serving's kcal 3320 does not fit its column (999 at "
       "most)\n"},
      {"recipe NUTRDB LUNCH.DIE --servings 1 --name DISH", 1, "nutrimap-kit recipe" + tooMany,
       true},
      {"portion NUTRDB 'FOOD C (1 CUP, 200G)' 100", 1,
       "nutrimap-kit portion: NUTRDB: no food \"FOOD C (1 CUP, 200G)\" (nutrimap-kit find lists "
       "descriptions)\n"},
      {"portion NUTRDB 'FOOD A (1 CUP, 200G)' 100g", 2,
       "nutrimap-kit portion: 100g is no weight in grams\n"},
      {"portion NUTRDB 'FOOD A (1 CUP, 200G)' 1000", 1,
       "nutrimap-kit portion: NUTRDB: \"FOOD A (1 CUP, 200G)\": kcal 1255 does not fit its "
       "column (999 at most)\n"},
      {"portion NUTRDB 'FOOD A (1 CUP, 200G)' 100 --label 'A LABEL THAT MAKES IT FAR TOO LONG "
       "TO FIT IN'",
       1,
       "nutrimap-kit portion: NUTRDB: \"FOOD A (1 CUP, 200G)\": \"FOOD A (A LABEL THAT MAKES IT "
       "FAR TOO LONG TO FIT IN, 100G)\" is longer than 56 characters\n"},
      {"portion NUTRDB 'FOOD 0001' 100", 1, "nutrimap-kit portion" + tooMany, true},
      {"portion NUTRDB --all 100 foods.csv", 1,
       "nutrimap-kit portion: foods.csv: exists; give --force to replace it\n"},
      {"portion NUTRDB --all 100 OUT", 1,
       "nutrimap-kit portion: warning: 2,499 foods left out, whose portion gives no weight in "
       "grams\nnutrimap-kit portion: NUTRDB: no food gives its weight\n",
       true},
      {"portion NUTRDB --all 0 OUT", 2, "nutrimap-kit portion: --all 0 is not more than 0\n"},
      {"portion NUTRDB 'FOOD A (1 CUP, 200G)' 200", 1,
       "nutrimap-kit portion: NUTRDB: \"FOOD A (1 CUP, 200G)\": 200 g is the food's own weight\n"},
      {"portion NUTRDB 'FOOD B (1 SLICE, 30G)' 30 --label '1 PIECE'", 1,
       "nutrimap-kit portion: NUTRDB: \"FOOD B (1 SLICE, 30G)\": 30 g is the food's own weight\n"},
      {"import NUTRDB foods.csv", 1,
       "nutrimap-kit import: NUTRDB: exists; give --force to replace it\n"},
      {"import --force NUTRDB LUNCH.DIE", 1,
       "nutrimap-kit import: LUNCH.DIE: line 1: missing field: 3 of the 6 fields "
       "(description,kcal,fibre,carbohydrate,fat,protein)\n"},
      {"check NONE", 1, "nutrimap-kit check: NONE: No such file or directory\n"},
      {"add NUTRDB peppers sweet red raw", 1, "nutrimap-kit add" + tooMany, true},
      {"add NUTRDB beans kidney canned --pick 9", 2,
       "nutrimap-kit add: --pick 9: 5 foods hold those words\n"},
      {"add NUTRDB beans --pick two", 2,
       "nutrimap-kit add: --pick takes a food's number, not two\n"},
      {"add NUTRDB beans --portion cup", 2,
       "nutrimap-kit add: --portion is household or 100g, not cup\n"},
      {"add NUTRDB ,", 2, "nutrimap-kit add: give the words of the food to add\n"},
      {"add NONE peppers sweet red raw", 1, "nutrimap-kit add: NONE: No such file or directory\n"},
  };
  for (const WriterCase& c : cases) {
    TempFolder folder;
    MakeFolder(folder, c.full);
    ExpectRefusedAndUnchanged(c, folder);
  }
}

// A food file with a second name is refused in the kit's words, as its writers say it, never
// in the capitals of the program's screens.
TEST(KitWriters, SayInTheirOwnWordsThatAFoodFileHasASecondName) {
  const std::string linked =
      ": NUTRDB: has more than one name (a hard link); a new file would take only this one, so "
      "it is left as it is\n";
  const WriterCase cases[] = {
      {"recipe NUTRDB LUNCH.DIE --servings 1 --name DISH", 1, "nutrimap-kit recipe" + linked},
      {"portion NUTRDB 'FOOD A (1 CUP, 200G)' 100", 1, "nutrimap-kit portion" + linked},
  };
  for (const WriterCase& c : cases) {
    TempFolder folder;
    MakeFolder(folder, false);
    std::filesystem::create_hard_link(folder.path() / "NUTRDB", folder.path() / "SECOND");
    ExpectRefusedAndUnchanged(c, folder);
  }
}

TEST(KitWriters, AddToAFullFoodFileWhenForced) {
  TempFolder folder;
  MakeFolder(folder, true);
  const KitOutcome run =
      RunKitIn(folder, "recipe --force NUTRDB LUNCH.DIE --servings 1 --name 'DISH (332G)'");
  ASSERT_EQ(run.status, 0) << run.err;
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string());
  EXPECT_EQ(file.EndMarkerRecord - 1, 2500);
}

// The record the rules of the bundled food file make of the table's one food holding the
// words, as usda --words writes it.
std::string TableRecord(const TempFolder& folder, const std::string& words, int pick = 1) {
  const KitOutcome made = RunKitIn(folder, "usda --force ONE --words '" + words + "'");
  EXPECT_EQ(made.status, 0) << made.err;
  const std::string bytes = folder.Read("ONE");
  std::filesystem::remove(folder.path() / "ONE");
  return bytes.substr(static_cast<size_t>(pick - 1) * kRecordLength, kRecordLength);
}

TEST(KitAdd, AddsAFoodOfTheTableInOneCommandAndRefusesOneAlreadyThere) {
  TempFolder folder;
  MakeFolder(folder, false);
  const std::string pepper = TableRecord(folder, "peppers sweet red raw");
  const std::string tomatoes = TableRecord(folder, "tomatoes red canned", 1);
  const std::string beans = TableRecord(folder, "beans kidney canned", 4);
  ASSERT_EQ(DescriptionOf(pepper).substr(0, 22), "PEPPERS, SWT, RED, RAW");

  // Many foods hold the words: they are listed, numbered, and nothing is written.
  const std::string before = folder.Read("NUTRDB");
  const KitOutcome listed = RunKitIn(folder, "add NUTRDB tomatoes red canned");
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out.substr(0, 87), "    1  " + Cp437ToUtf8(tomatoes));
  EXPECT_NE(listed.out.find("\n    2  TOMATOES"), std::string::npos) << listed.out;
  EXPECT_NE(listed.err.find("--pick N adds the Nth"), std::string::npos) << listed.err;
  EXPECT_EQ(folder.Read("NUTRDB"), before);

  // Three foods, one command each, each where F2 would put it.
  const struct {
    const char* args;
    std::string record;
    long number;
  } adds[] = {
      {"add NUTRDB peppers sweet red raw", pepper, 3},
      {"add NUTRDB tomatoes red canned --pick 1", tomatoes, 4},
      {"add NUTRDB 'beans, kidney' canned --pick 4", beans, 1},
  };
  for (const auto& c : adds) {
    const KitOutcome run = RunKitIn(folder, c.args);
    ASSERT_EQ(run.status, 0) << c.args << ": " << run.err;
    EXPECT_EQ(run.out,
              "NUTRDB: record " + std::to_string(c.number) + ": " + Cp437ToUtf8(c.record) + "\n")
        << c.args;
  }
  EXPECT_EQ(folder.Read("NUTRDB"),
            FoodFileOf({Record("FOOD A (1 CUP, 200G)", "251", ".17", "30.5", "2.53", "10.2"),
                        Record("FOOD B (1 SLICE, 30G)", "81", "1.92", "13.7", "2.75", "3.98"),
                        pepper, tomatoes, beans}));

  // The fourth is there already: refused, naming its record, the file as it was.
  const std::string three = folder.Read("NUTRDB");
  const KitOutcome again = RunKitIn(folder, "add NUTRDB peppers sweet red raw");
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "nutrimap-kit add: NUTRDB: holds \"" +
                           std::string(TrimmedRight(DescriptionOf(pepper))) +
                           "\" already, as record 4\n");
  EXPECT_EQ(folder.Read("NUTRDB"), three);

  // At 100 g it is another food.
  const KitOutcome hundred = RunKitIn(folder, "add NUTRDB peppers sweet red raw --portion 100g");
  EXPECT_EQ(hundred.status, 0) << hundred.err;
  EXPECT_NE(hundred.out.find("PEPPERS, SWT, RED, RAW (100G)"), std::string::npos) << hundred.out;
}

TEST(KitCheck, WarnsOfWhatTheProgramWouldTripOnAndOfUnlikelyEnergy) {
  TempFolder folder;
  const std::string a = Record("APPLE (1 CUP, 125G)", "65", "3", "17.3", ".21", ".33");
  const std::string spirit = Record("GIN (1 FL OZ, 28G)", "82", "0", "0", "0", "0");
  // A value as no program writes it: a zero before the point.
  std::string lemon = Record("LEMON (1 CUP, 200G)", "58", "0", "11", ".6", "2.2");
  lemon.replace(71, 4, " 0.6");
  // Two portions each carrying its weight are the user's choice; one without leaves nothing
  // to tell the foods apart by.
  folder.Write("NUTRDB", Record("PEAR (1 CUP, 140G)", "80", "4.34", "21.3", ".2", ".5") + a +
                             Record("APPLE (1 MEDIUM)", "95", "4.37", "25.1", ".31", ".47") +
                             Record("APPLE (100G)", "52", "2.4", "13.8", ".17", ".26") + spirit +
                             Record("CAF\x82 (1 CUP, 10G)", "1", "0", ".2", "0", ".1") + lemon +
                             MarkerRecord() + "xyz");
  const KitOutcome run = RunKitIn(folder, "check NUTRDB");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "NUTRDB: record 2: APPLE (1 CUP, 125G): sorts before record 1: the foods are out of "
            "order, which F9 and F2 rely on\n"
            "NUTRDB: record 3: APPLE (1 MEDIUM): differs only in its portion from record 2\n"
            "NUTRDB: record 5: GIN (1 FL OZ, 28G): 82 kcal, but its protein, carbohydrate and fat "
            "give 0 kcal at 4, 4 and 9 kcal a gram (100% off)\n"
            "NUTRDB: record 6: CAF\u00e9 (1 CUP, 10G): its description holds a character no one "
            "can type: '\u00e9' (code 130)\n"
            "NUTRDB: record 6: CAF\u00e9 (1 CUP, 10G): sorts before record 5: the foods are out of "
            "order, which F9 and F2 rely on\n"
            "NUTRDB: record 7: LEMON (1 CUP, 200G): its fat column holds \" 0.6\", not a value as "
            "NUTRIMAP writes it\n"
            "NUTRDB: the file ends with 3 bytes that make no whole record\n"
            "NUTRDB: 7 foods, 7 warnings\n");
  // The bundled file holds nothing the program trips on; its warnings are all of energy.
  const KitOutcome bundled = RunKitIn(folder, "check --first 100000 '" + kBundled + "'");
  EXPECT_EQ(bundled.status, 0);
  size_t energy = 0;
  size_t lines = 0;
  for (size_t at = 0; (at = bundled.out.find('\n', at)) != std::string::npos; ++at) ++lines;
  for (size_t at = 0; (at = bundled.out.find(" kcal at 4, 4 and 9", at)) != std::string::npos; ++at)
    ++energy;
  EXPECT_EQ(energy + 1, lines) << bundled.out;
}

TEST(KitCheck, ShowsTheFirstWarningsOfEachKindAndCountsTheRest) {
  // Four foods of unlikely energy, two of them copies of the food above, and stray bytes.
  const std::string gin = Record("GIN A (28G)", "82", "0", "0", "0", "0");
  const std::string rum = Record("RUM B (28G)", "64", "0", "0", "0", "0");
  const std::string fileBytes = Record("APPLE (100G)", "52", "2.4", "13.8", ".17", ".26") + gin +
                                gin + rum + rum + MarkerRecord() + "xy";
  const std::string energy =
      "kcal, but its protein, carbohydrate and fat give 0 kcal at 4, 4 "
      "and 9 kcal a gram (100% off)\n";
  const std::string gin2 = "NUTRDB: record 2: GIN A (28G): 82 " + energy;
  const std::string gin3 = "NUTRDB: record 3: GIN A (28G): 82 " + energy;
  const std::string same3 = "NUTRDB: record 3: GIN A (28G): has the same description as record 2\n";
  const std::string rum4 = "NUTRDB: record 4: RUM B (28G): 64 " + energy;
  const std::string rum5 = "NUTRDB: record 5: RUM B (28G): 64 " + energy;
  const std::string same5 = "NUTRDB: record 5: RUM B (28G): has the same description as record 4\n";
  const std::string stray = "NUTRDB: the file ends with 2 bytes that make no whole record\n";
  const std::string total = "NUTRDB: 5 foods, 7 warnings\n";
  struct Case {
    std::string args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"", 0, gin2 + gin3 + same3 + rum4 + rum5 + same5 + stray + total},
      {"--first 2", 0,
       gin2 + gin3 + same3 + same5 + stray +
           "NUTRDB: 2 more foods whose energy is far from 4, 4 and 9 kcal a gram\n" + total},
      {"--first 1", 0,
       gin2 + same3 + stray +
           "NUTRDB: 3 more foods whose energy is far from 4, 4 and 9 kcal a gram\n"
           "NUTRDB: 1 more food with the same description as an earlier one\n" +
           total},
      {"--first 0", 0,
       "NUTRDB: 4 more foods whose energy is far from 4, 4 and 9 kcal a gram\n"
       "NUTRDB: 2 more foods with the same description as an earlier one\n"
       "NUTRDB: 1 more finding about the file as a whole\n" +
           total},
      {"--first 99999999999", 0, gin2 + gin3 + same3 + rum4 + rum5 + same5 + stray + total},
      {"--first -1", 2, ""},
      {"--first 2x", 2, ""},
      {"--first ''", 2, ""},
  };
  TempFolder folder;
  folder.Write("NUTRDB", fileBytes);
  for (const Case& c : cases) {
    const KitOutcome run = RunKitIn(folder, "check NUTRDB " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    EXPECT_EQ(run.out, c.out) << c.args;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("--first takes a whole number"), std::string::npos) << run.err;
    }
  }
}

// Counts in the findings as every count is said: grouped in thousands, singular for one.
TEST(KitCheck, SaysItsCountsGroupedAndSingularForOne) {
  const struct {
    int foods;
    const char* stray;
    std::string out;
  } cases[] = {
      {3501, "x",
       "NUTRDB: record 2500: this food and the 1,001 after it lie past the list's "
       "reach (2,499 foods)\n"
       "NUTRDB: the file ends with 1 byte that makes no whole record\n"
       "NUTRDB: 3,501 foods, 2 warnings\n"},
      {2, "xy",
       "NUTRDB: the file ends with 2 bytes that make no whole record\n"
       "NUTRDB: 2 foods, 1 warning\n"},
  };
  for (const auto& c : cases) {
    std::string bytes;  // foods of no energy, which warn of nothing
    for (int n = 1; n <= c.foods; ++n)
      bytes += Record(testing::NumberedFoodName(n), "0", "0", "0", "0", "0");
    TempFolder folder;
    folder.Write("NUTRDB", bytes + MarkerRecord() + c.stray);
    const KitOutcome run = RunKitIn(folder, "check NUTRDB");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.foods;
  }
}

TEST(KitCheck, FindsACopyFarAboveAmongManyFoods) {
  // More foods than the check's first table holds, so a copy is found after it grew, by the
  // record read again.
  std::string bytes;
  for (int n = 1; n <= 1500; ++n)
    bytes += Record(testing::NumberedFoodName(n), "0", "0", "0", "0", "0");
  bytes += Record("FOOD 0001 (100G)", "0", "0", "0", "0", "0") + MarkerRecord();
  TempFolder folder;
  folder.Write("NUTRDB", bytes);
  const KitOutcome run = RunKitIn(folder, "check NUTRDB");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "NUTRDB: record 1501: FOOD 0001 (100G): sorts before record 1500: the foods are out "
            "of order, which F9 and F2 rely on\n"
            "NUTRDB: record 1501: FOOD 0001 (100G): differs only in its portion from record 1\n"
            "NUTRDB: 1,501 foods, 2 warnings\n");
}

}  // namespace
}  // namespace nutrimap
