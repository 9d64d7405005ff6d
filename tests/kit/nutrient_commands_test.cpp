// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The nutrient table as the kit's commands keep it: known answers worked by hand from USDA's
// per-100 g values (SR28) for bundled foods, a recipe and a portion, an Open Food Facts export
// giving only salt, the export and import round trip, and what rank, find --show and check
// make of a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "folder_snapshot.h"
#include "food/food_file.h"
#include "food/food_import.h"
#include "food/nutrient_table.h"
#include "kit_run.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::Kit;
using testing::KitOutcome;
using testing::Record;
using testing::TempFolder;

const std::string kBundled = testing::BundledFoodFile();
const std::string kTable = std::string(NUTRIMAP_BINARY_DIR) + "/data/usda-sr28.table";
const std::string kOffNutrients = std::string(NUTRIMAP_FIXTURE_DIR) + "/off-nutrients.tsv";

const std::string kApple = "APPLES, RAW, W/ SKN (1 MEDIUM, 182G)";
const std::string kMilk = "MILK, WHL, 3.25% MILKFAT, W/ ADDED VIT D (1 CUP, 244G)";
const std::string kBroccoli = "BROCCOLI, RAW (1 SPEAR, 31G)";
const std::string kCheddar = "CHEESE, CHEDDAR (1 SLICE, 28G)";

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder holding a copy of the bundled food file and its nutrient table.
void CopyBundled(const TempFolder& folder) {
  folder.Write("NUTRDB", Bytes(kBundled));
  folder.Write("NUTRDB.nutrients", Bytes(kBundled + ".nutrients"));
}

size_t Index(std::string_view name) {
  return NutrientNamed(name).value();
}

// Sodium, calcium, iron and vitamin C, in mg, as a test expects them.
struct Four {
  double sodium, calcium, iron, vitaminC;
};

// The table's values are kept to four decimals.
void ExpectFour(const NutrientTable& table, const std::string& food, const Four& expected) {
  const NutrientRow* row = table.Find(food);
  ASSERT_NE(row, nullptr) << food;
  const std::pair<const char*, double> want[] = {{"sodium", expected.sodium},
                                                 {"calcium", expected.calcium},
                                                 {"iron", expected.iron},
                                                 {"vitamin_c", expected.vitaminC}};
  for (const auto& [name, value] : want) {
    ASSERT_TRUE(row->values[Index(name)].has_value()) << food << " " << name;
    EXPECT_NEAR(*row->values[Index(name)], value, 0.00006) << food << " " << name;
  }
}

// Per 100 g (SR28): apples 1 mg sodium, 6 calcium, 0.12 iron, 4.6 vitamin C; whole milk 43,
// 113, 0.03, 0; broccoli 33, 47, 0.73, 89.2; cheddar 653, 710, 0.14, 0. The bundled portions
// are 182 g, 244 g, 31 g and 28 g.
TEST(NutrientCommands, TheBundledTableHoldsUsdasValuesForEachPortion) {
  const NutrientTable table = NutrientTable::ForFoodFile(kBundled);
  ASSERT_TRUE(table.Exists());
  ExpectFour(table, kApple, {1.82, 10.92, 0.2184, 8.372});
  ExpectFour(table, kMilk, {104.92, 275.72, 0.0732, 0});
  ExpectFour(table, kBroccoli, {10.23, 14.57, 0.2263, 27.652});
  EXPECT_EQ(table.Find(kApple)->source, "09003");
  // A value SR28 does not give stays unknown: its cell is empty, not 0.
  size_t unknown = 0;
  for (const NutrientRow& row : table.Rows()) unknown += !row.values[Index("vitamin_d")];
  EXPECT_GT(unknown, 0u);
}

// Two apples, a cup of milk and two spears of broccoli, in four servings: sodium
// (2 x 1.82 + 104.92 + 2 x 10.23) / 4 = 32.255 mg, calcium (21.84 + 275.72 + 29.14) / 4 =
// 81.675, iron (0.4368 + 0.0732 + 0.4526) / 4 = 0.24065, vitamin C (16.744 + 0 + 55.304) / 4
// = 18.012.
TEST(NutrientCommands, ARecipeSumsItsIngredientsRowsPerServing) {
  TempFolder folder;
  CopyBundled(folder);
  folder.Write("DISH.csv", "quantity,description\n2,\"" + kApple + "\"\n1,\"" + kMilk + "\"\n2,\"" +
                               kBroccoli + "\"\n");
  const std::string foods = (folder.path() / "NUTRDB").string();
  const KitOutcome run = Kit({"recipe", foods, (folder.path() / "DISH.csv").string(), "--servings",
                              "4", "--name", "APPLE MILK BROCCOLI (1 BOWL, 300G)"});
  ASSERT_EQ(run.status, 0) << run.err;
  const NutrientTable table = NutrientTable::ForFoodFile(foods);
  ExpectFour(table, "APPLE MILK BROCCOLI (1 BOWL, 300G)", {32.255, 81.675, 0.24065, 18.012});
  EXPECT_EQ(table.Find("APPLE MILK BROCCOLI (1 BOWL, 300G)")->source, "recipe");
  EXPECT_NE(run.out.find("nutrients: "), std::string::npos) << run.out;
  EXPECT_TRUE(table.Problems().empty());
}

// A dish with a food the table knows nothing of: every nutrient of the dish is unknown, and
// the command says for how many lines.
TEST(NutrientCommands, ARecipeWithAnUnknownIngredientLeavesItsNutrientsUnknown) {
  TempFolder folder;
  CopyBundled(folder);
  // A food added as F2 would add it: in the food file, without a row.
  const std::string foods = (folder.path() / "NUTRDB").string();
  {
    FoodFile file;
    file.Open(foods);
    file.InsertFoodRecord(Record("HOME BREAD (1 SLICE, 40G)", "100", "2", "20", "1", "3"));
  }
  folder.Write("DISH.csv", "1,\"" + kApple + "\"\n1,\"HOME BREAD (1 SLICE, 40G)\"\n");
  const KitOutcome run = Kit({"recipe", foods, (folder.path() / "DISH.csv").string(), "--servings",
                              "1", "--name", "BREAD AND APPLE (1 PLATE, 165G)"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("nutrients: 0 of 29 known; unknown, for the lines that lack them: "
                         "saturated_fat (1 of 2)"),
            std::string::npos)
      << run.out;
  // A row that knows nothing is no row.
  EXPECT_EQ(NutrientTable::ForFoodFile(foods).Find("BREAD AND APPLE (1 PLATE, 165G)"), nullptr);
}

// Cheddar at 40 g: sodium 653 x 0.4 = 261.2 mg, calcium 284, iron 0.056, vitamin C 0.
TEST(NutrientCommands, APortionScalesItsFoodsRow) {
  TempFolder folder;
  CopyBundled(folder);
  const std::string foods = (folder.path() / "NUTRDB").string();
  const KitOutcome run = Kit({"portion", foods, kCheddar, "40"});
  ASSERT_EQ(run.status, 0) << run.err;
  const NutrientTable table = NutrientTable::ForFoodFile(foods);
  ExpectFour(table, "CHEESE, CHEDDAR (40G)", {261.2, 284, 0.056, 0});
  EXPECT_EQ(table.Find("CHEESE, CHEDDAR (40G)")->source, "01009");
  ExpectFour(table, kCheddar, {182.84, 198.8, 0.0392, 0});  // the old food keeps its row

  // Every food at 100 g, into a new file: the rows go with them.
  const std::string per100 = (folder.path() / "PER100G").string();
  ASSERT_EQ(Kit({"portion", foods, "--all", "100", per100}).status, 0);
  ExpectFour(NutrientTable::ForFoodFile(per100), "CHEESE, CHEDDAR (100G)", {653, 710, 0.14, 0});
}

// --all's table, written a row at a time into a new OUT and planned as a whole where OUT is
// there already: the same rows either way; none for a description two foods share, none for
// a food whose weight is not known; no table where no row knows a value.
TEST(NutrientCommands, EveryFoodAtOneWeightTakesItsOwnRowOnly) {
  TempFolder folder;
  folder.Write("NUTRDB",
               FoodFileBytes({Record("A (1 CUP, 50G)"), Record("B (10G)"), Record("B (10G)", "1"),
                              Record("C (1 CUP)"), Record("D (2 OZ, 56G)")}));
  folder.Write("NUTRDB.nutrients",
               "description\tsource\tiron_mg\tsodium_mg\n"
               "A (1 CUP, 50G)\t01009\t2\t\n"
               "B (10G)\tcsv\t1\t1\n"
               "C (1 CUP)\tcsv\t3\t3\n"
               "D (2 OZ, 56G)\toff\t\t28\n"
               "BAD\tcsv\tx\t\n");
  const std::string expected =
      "description\tsource\tsaturated_fat_g\tmonounsaturated_fat_g\tpolyunsaturated_fat_g\t";
  ASSERT_EQ(testing::RunKitIn(folder, "portion --force NUTRDB --all 100 NEW").status, 0);
  const std::string written = folder.Read("NEW.nutrients");
  const NutrientTable table = NutrientTable::FromText(written);
  ASSERT_EQ(table.Rows().size(), 2u) << written;
  EXPECT_EQ(table.Value("A (100G)", Index("iron")), 4);
  EXPECT_EQ(table.Value("A (100G)", Index("sodium")), std::nullopt);
  EXPECT_EQ(table.Find("A (100G)")->source, "01009");
  EXPECT_EQ(table.Value("D (100G)", Index("sodium")), 50);
  EXPECT_EQ(table.Find("B (100G)"), nullptr);
  EXPECT_TRUE(written.starts_with(expected)) << written;

  // Into an OUT that is there already, with a table of another food file.
  folder.Write("OLD", FoodFileBytes({Record("A (100G)", "9")}));
  folder.Write("OLD.nutrients", "description\tsource\tiron_mg\nA (100G)\tcsv\t7\n");
  ASSERT_EQ(testing::RunKitIn(folder, "portion --force NUTRDB --all 100 OLD").status, 0);
  EXPECT_EQ(folder.Read("OLD.nutrients"), written);
  EXPECT_EQ(folder.Read("OLD"), folder.Read("NEW"));

  folder.Write("NUTRDB.nutrients", "description\tsource\tiron_mg\nA (1 CUP, 50G)\tcsv\t\n");
  ASSERT_EQ(testing::RunKitIn(folder, "portion NUTRDB --all 100 NONE").status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "NONE"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "NONE.nutrients"));
}

// Crackers give salt 1.5 g per 100 g and no sodium: 600 mg sodium per 100 g, 240 mg in the
// 40 g serving; their calcium, 0.05 g per 100 g, is 20 mg a serving and their vitamin C is
// unknown. The juice gives both salt and sodium (0.002 g): its sodium is taken, 5 mg in 250 g,
// and its vitamin C, 0.04 g per 100 g, is 100 mg.
TEST(NutrientCommands, AnOpenFoodFactsExportGivesSodiumFromSaltOnlyWhereSodiumIsMissing) {
  TempFolder folder;
  const std::string foods = (folder.path() / "NUTRDB").string();
  const KitOutcome run = Kit({"import", "--from", "off", foods, kOffNutrients});
  ASSERT_EQ(run.status, 0) << run.err;
  const NutrientTable table = NutrientTable::ForFoodFile(foods);
  ASSERT_EQ(table.Rows().size(), 2u);
  const NutrientRow& crackers = table.Rows()[0];
  const NutrientRow& juice = table.Rows()[1];
  EXPECT_EQ(crackers.description, "CRACKERS, SALTED (1 PORTION, 40G)");
  EXPECT_EQ(crackers.source, "off");
  EXPECT_NEAR(*crackers.values[Index("sodium")], 240, 1e-9);
  EXPECT_NEAR(*crackers.values[Index("calcium")], 20, 1e-9);
  EXPECT_NEAR(*crackers.values[Index("saturated_fat")], 0.8, 1e-9);
  EXPECT_EQ(crackers.values[Index("vitamin_c")], std::nullopt);
  EXPECT_EQ(crackers.values[Index("water")], std::nullopt);  // the export has no water column
  EXPECT_EQ(juice.description, "ORANGE JUICE (1 GLASS, 250G)");
  EXPECT_NEAR(*juice.values[Index("sodium")], 5, 1e-9);
  EXPECT_NEAR(*juice.values[Index("vitamin_c")], 100, 1e-9);
}

// Out as CSV with the nutrient columns and back in: both files byte for byte.
TEST(NutrientCommands, ExportAndImportGiveBackTheFoodFileAndItsTable) {
  TempFolder folder;
  CopyBundled(folder);
  folder.Write("OFF", "");
  const std::string foods = (folder.path() / "NUTRDB").string();
  const std::string csv = (folder.path() / "foods.csv").string();
  const KitOutcome out = Kit({"export", foods, csv});
  ASSERT_EQ(out.status, 0) << out.err;
  const std::string text = Bytes(csv);
  EXPECT_TRUE(
      text.starts_with("description,kcal,fibre,carbohydrate,fat,protein,source,"
                       "saturated_fat_g,"))
      << text.substr(0, 200);
  const std::string again = (folder.path() / "AGAIN").string();
  const KitOutcome in = Kit({"import", again, csv});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(Bytes(again), Bytes(foods));
  EXPECT_EQ(Bytes(again + ".nutrients"), Bytes(foods + ".nutrients"));

  // Foods of the Open Food Facts export, whose rows hold unknown cells, come back too.
  const std::string off = (folder.path() / "OFF").string();
  ASSERT_EQ(Kit({"import", "--from", "off", "--force", off, kOffNutrients}).status, 0);
  ASSERT_EQ(Kit({"export", "--force", off, csv}).status, 0);
  ASSERT_EQ(Kit({"import", "--force", again, csv}).status, 0);
  EXPECT_EQ(Bytes(again), Bytes(off));
  EXPECT_EQ(Bytes(again + ".nutrients"), Bytes(off + ".nutrients"));
}

TEST(NutrientCommands, ACsvImportReadsTheColumnsItsHeaderNames) {
  TempFolder folder;
  const std::string foods = (folder.path() / "NUTRDB").string();
  const std::string csv = (folder.path() / "in.csv").string();
  folder.Write("in.csv",
               "description,kcal,fibre,carbohydrate,fat,protein,iron_mg,sodium_mg\n"
               "lentils (1 cup 198g),230,15.6,39.9,.75,17.9,6.59,\n"
               "plain rice (1 cup 158g),205,.6,44.5,.44,4.25,,\n");
  ASSERT_EQ(Kit({"import", foods, csv}).status, 0);
  const NutrientTable table = NutrientTable::ForFoodFile(foods);
  ASSERT_EQ(table.Rows().size(), 1u);  // the rice's cells say nothing: no row
  EXPECT_EQ(table.Value("LENTILS (1 CUP 198G)", Index("iron")), 6.59);
  EXPECT_EQ(table.Value("LENTILS (1 CUP 198G)", Index("sodium")), std::nullopt);
  EXPECT_EQ(table.Find("LENTILS (1 CUP 198G)")->source, "csv");

  const struct {
    const char* text;
    const char* err;
  } refusals[] = {
      {"description,kcal,fibre,carbohydrate,fat,protein,salt_g\nA,1,1,1,1,1,2\n",
       "line 1: column \"salt_g\" is neither source nor a nutrient (sodium_mg)"},
      {"description,kcal,fibre,carbohydrate,fat,protein,iron_mg,iron_mg\nA,1,1,1,1,1,2,2\n",
       "line 1: two columns iron_mg"},
      {"description,kcal,fibre,carbohydrate,fat,protein,iron_mg\nA,1,1,1,1,1,lots\n",
       "line 2: iron_mg \"lots\" is not a decimal number"},
      {"description,kcal,fibre,carbohydrate,fat,protein,iron_mg\nA,1,1,1,1,1\n",
       "line 2: missing field: 6 of the 7 fields (as the header names them)"},
  };
  for (const auto& c : refusals) {
    TempFolder other;
    other.Write("in.csv", c.text);
    const std::string out = (other.path() / "NUTRDB").string();
    const KitOutcome run = Kit({"import", out, (other.path() / "in.csv").string()});
    EXPECT_EQ(run.status, 1) << c.text;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out + ".nutrients")) << c.text;
  }
}

TEST(NutrientCommands, RankListsTheRichestFoodsPerPortionPer100gAndPer100kcal) {
  TempFolder folder;
  // Three foods by hand: iron per portion 2, 3, 1 mg; per 100 g 2, 1.5, 4; per 100 kcal
  // 2, 6, 0.5; the fourth food's iron is unknown.
  folder.Write("in.csv",
               "description,kcal,fibre,carbohydrate,fat,protein,iron_mg\n"
               "\"A (1 CUP, 100G)\",100,0,0,0,0,2\n"
               "\"B (1 CUP, 200G)\",50,0,0,0,0,3\n"
               "\"C (1 TBSP, 25G)\",200,0,0,0,0,1\n"
               "\"D (1 CUP, 50G)\",10,0,0,0,0,\n");
  const std::string foods = (folder.path() / "NUTRDB").string();
  ASSERT_EQ(Kit({"import", foods, (folder.path() / "in.csv").string()}).status, 0);
  const struct {
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {{},
       "iron_mg per portion, most first: 3 of 4 foods; 1 unknown\n"
       "      3.00 mg      2  B (1 CUP, 200G)\n"
       "      2.00 mg      1  A (1 CUP, 100G)\n"
       "      1.00 mg      3  C (1 TBSP, 25G)\n"},
      {{"--per", "100g", "--top", "2"},
       "iron_mg per 100 g, most first: 2 of 4 foods; 1 unknown\n"
       "      4.00 mg      3  C (1 TBSP, 25G)\n"
       "      2.00 mg      1  A (1 CUP, 100G)\n"},
      {{"--per", "100kcal", "--least", "--words", "cup"},
       "iron_mg per 100 kcal, least first: 2 of 3 foods; 1 unknown\n"
       "      2.00 mg      1  A (1 CUP, 100G)\n"
       "      6.00 mg      2  B (1 CUP, 200G)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"rank", foods, "iron"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const KitOutcome run = Kit(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
  const std::string bare = (folder.path() / "BARE").string();
  std::filesystem::copy_file(foods, bare);
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } refusals[] = {
      {{"rank", foods, "salt"}, 2, "no nutrient salt (one of saturated_fat, "},
      {{"rank", foods, "iron", "--per", "cup"}, 2, "--per is portion, 100g or 100kcal, not cup"},
      {{"rank", foods, "iron", "--top", "1.5"}, 2, "--top takes a whole number of foods"},
      {{"rank", foods, "vitamin_d"}, 1, "no food has a value of vitamin_d per portion"},
      {{"rank", bare, "iron"}, 1, "no nutrient table beside the food file"},
      // The food file is looked at before its table.
      {{"rank", kBundled + "-none", "iron"}, 1, "NUTRDB-none: No such file or directory"},
  };
  for (const auto& c : refusals) {
    const KitOutcome run = Kit(c.args);
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

TEST(NutrientCommands, FindShowsTheNutrientsAskedFor) {
  const KitOutcome run = Kit({"find", kBundled, "apples", "raw", "skn", "--show", "sodium,iron"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string heading = std::string(87, ' ') + "  sodium_mg  iron_mg\n";
  EXPECT_TRUE(run.out.starts_with(heading)) << run.out;
  EXPECT_NE(run.out.find(kApple), std::string::npos);
  // 182 g: 1 mg sodium and 0.12 mg iron per 100 g.
  EXPECT_NE(run.out.find("       1.82    0.218\n"), std::string::npos) << run.out;
  const KitOutcome wrong = Kit({"find", kBundled, "apples", "--show", "sodium,salt"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("--show: no nutrient salt"), std::string::npos) << wrong.err;
}

TEST(NutrientCommands, CheckReportsRowsWithoutFoodsFoodsWithoutRowsAndUnreadableLines) {
  TempFolder folder;
  folder.Write("NUTRDB", FoodFileBytes({Record("A (1 CUP, 10G)"), Record("B (1 CUP, 10G)"),
                                        Record("B (1 CUP, 10G)", "1"), Record("C (1 CUP, 10G)")}));
  folder.Write("NUTRDB.nutrients",
               "description\tsource\tiron_mg\n"
               "A (1 CUP, 10G)\tcsv\t1\n"
               "B (1 CUP, 10G)\tcsv\t2\n"
               "GONE (1 CUP, 10G)\tcsv\t3\n"
               "BAD (1 CUP, 10G)\tcsv\tx\n");
  const std::string foods = (folder.path() / "NUTRDB").string();
  const KitOutcome run = Kit({"check", foods});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string table = foods + ".nutrients";
  const std::vector<std::string> lines = {
      table + ": line 5: iron_mg \"x\" is no amount\n",
      table + ": line 4: GONE (1 CUP, 10G): no food of this description: the row is ignored\n",
      table +
          ": line 3: record 2: B (1 CUP, 10G): 2 foods share this description: the row is "
          "neither's\n",
      foods + ": record 4: C (1 CUP, 10G): no row in the nutrient table: nothing more is known\n",
      foods + ": 4 foods, 5 warnings; " + table + ": 3 rows\n"};
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = run.out.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\nin\n" << run.out;
    if (found != std::string::npos) at = found + line.size();
  }
}

TEST(NutrientCommands, InitCopiesTheBundledTableBesideTheFoods) {
  TempFolder folder;
  const KitOutcome run = testing::RunKitIn(folder, "init diets");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bytes(folder.path() / "diets" / "NUTRDB.nutrients"),
            Bytes(testing::BundledFoodFile() + ".nutrients"));
  EXPECT_NE(run.out.find("NUTRDB.nutrients, a copy of"), std::string::npos) << run.out;
}

// usda over a food file with a food of the same name but other values: the new file's rows,
// none of the old.
TEST(NutrientCommands, UsdaOverAnotherFoodFileLeavesNoOldRow) {
  TempFolder folder;
  const std::string foods = (folder.path() / "NUTRDB").string();
  folder.Write("in.csv", "description,kcal,fibre,carbohydrate,fat,protein,sodium_mg,water_g\n\"" +
                             kApple + "\",1,1,1,1,1,999,1\nOLD FOOD,1,1,1,1,1,5,1\n");
  ASSERT_EQ(Kit({"import", foods, (folder.path() / "in.csv").string()}).status, 0);
  ASSERT_EQ(Kit({"usda", foods, "--table", kTable, "--force"}).status, 0);
  EXPECT_EQ(Bytes(foods + ".nutrients"), Bytes(kBundled + ".nutrients"));
}

}  // namespace
}  // namespace nutrimap
