// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit fit, import-diet and shop, run as a user would on the bundled food file: a
// real day of eight foods fitted to the default goals and to limits on sodium and iron from
// the bundled nutrient table (the totals checked again by the readers the screen and the
// nutrient table use), the refusals,
// a spreadsheet's day made into a diet file and back, and a week's shopping worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/thousandths.h"
#include "diet/diet_export.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "food/food_file.h"
#include "food/nutrient_table.h"
#include "food/nutrients.h"
#include "kit_run.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::KitOutcome;
using testing::NamesIn;
using testing::RunKitIn;
using testing::TempFolder;

// The nutrient table lies beside this file under the same path with ".nutrients" added, which is
// how the tests below find it.
const std::string kBundled = testing::BundledFoodFile();

// Bread, cheddar, apples, milk, oats, lentils, chicken, broccoli, as a spreadsheet lists them.
const std::string kDay =
    "quantity,description\n"
    "2,\"BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)\"\n"
    "5,\"CHEESE, CHEDDAR (1 SLICE, 28G)\"\n"
    "1,\"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)\"\n"
    "2,\"MILK, RED FAT, FLUID, 2% MILKFAT (1 CUP, 244G)\"\n"
    "1,\"CEREALS, OATS, REG & QUICK, CKD W/ H2O (1 CUP, 234G)\"\n"
    "1,\"LENTILS, MATURE SEEDS, CKD, BLD, WO/ SALT (1 CUP, 198G)\"\n"
    "1,\"CHICKEN, ROASTING, MEAT & SKN, CKD, RSTD (3 OZ, 85G)\"\n"
    "1,\"BROCCOLI, BLD, DRND, WO/ SALT (1 STALK MEDIUM, 180G)\"\n";

// A folder holding the bundled food file and DAY.DIE made from kDay.
void MakeDay(const TempFolder& folder) {
  // The copy is named NUTRDB because the commands below that read the diet never name a food file
  // on their line. The ASSERTs here leave only this helper, so after a failed import the calling
  // test still runs on.
  folder.Write("NUTRDB", testing::ReadWholeFile(kBundled));
  folder.Write("DAY.csv", kDay);
  const KitOutcome made = RunKitIn(folder, "import-diet NUTRDB DAY.csv DAY.DIE");
  ASSERT_EQ(made.status, 0) << made.err;
  ASSERT_EQ(made.out, "8 diet lines written to DAY.DIE\n");
}

// Each call starts from an empty DietState, so nothing from one file can reach the totals of
// another. Both ways of totalling below read the diet through this function.
DietState DietOf(const std::string& bytes) {
  DietState diet;
  PutDietFileBytes(diet, bytes);
  return diet;
}

// What the DIETFILE screen totals for the file.
NutrientTotals ScreenTotals(const std::string& bytes) {
  // The totals are in thousandths as well: 1900000 at index 0 stands for 1,900 kcal.
  return DietCsv(DietOf(bytes)).totals;
}

// A nutrient's total over the diet's lines from the table, in thousandths.
int64_t TableTotal(const std::string& bytes, const NutrientTable& table, size_t nutrient) {
  // A line is 4 characters of quantity followed by the food's record, and the record is what the
  // table is asked for. With a quantity of "   2", ReadThousandths gives 2000, which becomes 2
  // portions times the value per portion. Lines with a blank quantity are passed over, and a food
  // without a value for the nutrient adds 0.
  const DietState diet = DietOf(bytes);
  double total = 0;
  for (int slot = 0; slot < ShownLineCount(diet); ++slot) {
    const std::string& line = diet.DietList[slot];
    if (line.compare(0, 4, "    ") == 0) continue;
    total += static_cast<double>(ReadThousandths(line.substr(0, 4))) / 1000 *
             table.Value(line.substr(4), nutrient).value_or(0);
  }
  // Rounding once, after the sum, keeps the small errors of the floating-point products from
  // building up line by line or from cutting a whole thousandth off the result.
  return std::llround(total * 1000);
}

// The fitted file keeps every line's food, in its slot, and only the quantities change.
void ExpectSameLines(const std::string& before, const std::string& after) {
  // This has to be an ASSERT: the loop cuts pieces at fixed offsets up to 22 * 84 = 1848, and
  // substr throws when it starts beyond the end of a shorter string.
  ASSERT_EQ(after.size(), before.size());
  for (size_t slot = 0; slot < 22; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    // The first 4 of a slot's 84 characters are the quantity, so the comparison starts at the
    // fifth and covers the 80 of the food record.
    EXPECT_EQ(after.substr(slot * 84 + 4, 80), before.substr(slot * 84 + 4, 80));
    const int64_t quantity = ReadThousandths(after.substr(slot * 84, 4));
    // Slots 0 to 7 are the eight foods of kDay. Their quantities are whole portions from 1 to
    // 9999, read here as 1000 to 9999000, so a food is never dropped by giving it 0. Slots 8 to 21
    // must stay blank.
    if (slot < 8) {
      EXPECT_GE(quantity, 1000);
      EXPECT_LE(quantity, 9999000);
      EXPECT_EQ(quantity % 1000, 0);
    } else {
      EXPECT_EQ(after.substr(slot * 84, 84), std::string(84, ' '));
    }
  }
}

// Both fits start from the same DAY.DIE, first with the default goals alone and then with
// limits.csv as well. The results are judged from the written bytes, not from what the command
// says about them.
TEST(FitTool, ARealDayMeetsTheDefaultGoalsAndLimitsOnSodiumAndIron) {
  TempFolder folder;
  MakeDay(folder);
  const std::string day = folder.Read("DAY.DIE");

  const KitOutcome fitted = RunKitIn(folder, "fit DAY.DIE -o FIT.DIE");
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  const std::string fit = folder.Read("FIT.DIE");
  ExpectSameLines(day, fit);
  const NutrientTotals totals = ScreenTotals(fit);
  // The default energy goal is checked as 1,900 to 2,100 kcal, in thousandths.
  EXPECT_GE(totals[0], 1900000);
  EXPECT_LE(totals[0], 2100000);
  // The energy line shows the day's total before and the screen's total after.
  EXPECT_NE(fitted.out.find("energy (kcal)             " + ThousandthsText(ScreenTotals(day)[0])),
            std::string::npos)
      << fitted.out;
  // The blanks on both sides make the number match as a whole, not as a piece of a longer one.
  EXPECT_NE(fitted.out.find(" " + ThousandthsText(totals[0]) + " "), std::string::npos);
  EXPECT_NE(fitted.out.find("written to FIT.DIE"), std::string::npos);

  // Sodium and iron from the bundled nutrient table (USDA SR28, per portion).
  const std::string tableText = testing::ReadWholeFile(kBundled + ".nutrients");
  // The table is put beside NUTRDB only now, so the first fit ran without one. The command line
  // below does not name it.
  folder.Write("NUTRDB.nutrients", tableText);
  // An empty field leaves that side open: sodium has only an upper limit of 1,500 mg, iron only a
  // lower one of 18 mg.
  folder.Write("limits.csv", "nutrient,min,max\nsodium,,1500\niron,18,\n");
  const KitOutcome limited = RunKitIn(folder, "fit DAY.DIE --goals limits.csv -o LIMITS.DIE");
  ASSERT_EQ(limited.status, 0) << limited.err;
  const std::string within = folder.Read("LIMITS.DIE");
  ExpectSameLines(day, within);
  const NutrientTable table = NutrientTable::FromText(tableText);
  const size_t sodium = *NutrientNamed("sodium");
  const size_t iron = *NutrientNamed("iron");
  EXPECT_GT(TableTotal(day, table, sodium), 1400000);  // the limits are no formality
  // The day as imported falls short of 18 mg of iron, so copying its quantities unchanged would
  // fail. With sodium already above 1,400 mg, less than 100 mg is left for whatever raises the
  // iron.
  EXPECT_LT(TableTotal(day, table, iron), 18000);
  EXPECT_LE(TableTotal(within, table, sodium), 1500000);
  EXPECT_GE(TableTotal(within, table, iron), 18000);
  // limits.csv says nothing about energy, yet the default range must still hold: the goals file
  // adds to the defaults and does not replace them.
  EXPECT_GE(ScreenTotals(within)[0], 1900000);
  EXPECT_LE(ScreenTotals(within)[0], 2100000);
  EXPECT_NE(limited.out.find("iron (mg)"), std::string::npos);
  EXPECT_NE(limited.out.find("at most 1,500"), std::string::npos);

  // The same run again writes the same bytes and says the same.
  const KitOutcome again = RunKitIn(folder, "fit DAY.DIE --goals limits.csv -o AGAIN.DIE");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(folder.Read("AGAIN.DIE"), within);
  // The texts are compared only up to "written to", because the file name that follows differs
  // between the two runs.
  EXPECT_EQ(again.out.substr(0, again.out.find("written to")),
            limited.out.substr(0, limited.out.find("written to")));
}

// 40 mg of iron cannot be had from these eight foods within 1,500 mg of sodium. The message must
// name the goal that fails, with its unit, and how near to it the foods can come.
TEST(FitTool, GoalsNoQuantitiesMeetAreNamedAndNothingIsWritten) {
  TempFolder folder;
  MakeDay(folder);
  folder.Write("NUTRDB.nutrients", testing::ReadWholeFile(kBundled + ".nutrients"));
  folder.Write("iron.csv", "nutrient,min,max\nsodium,,1500\niron,40,\n");
  // The list is taken after all the input files are in place, so the comparison at the end would
  // show OUT.DIE and also any temporary file left behind.
  const std::vector<std::string> names = NamesIn(folder);
  const KitOutcome refused = RunKitIn(folder, "fit DAY.DIE --goals iron.csv -o OUT.DIE");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  // rfind with position 0 can match only at the very start, so this checks how the message begins.
  EXPECT_EQ(refused.err.rfind(
                "nutrimap-kit fit: DAY.DIE: no quantities meet iron at least 40 mg with ", 0),
            0)
      << refused.err;
  EXPECT_NE(refused.err.find(": the nearest reaches "), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find(" mg\n"), std::string::npos) << refused.err;
  EXPECT_EQ(NamesIn(folder), names);
}

// Lines are counted from 1 on the command line and slots from 0 in the file, so --keep 1,4 and
// --keep 8 mean slots 0, 3 and 7, and --most 5=1 means slot 4. A repeated --keep adds to the
// earlier one.
TEST(FitTool, KeptBoundedAndRegrammedLinesAndTheUsageErrors) {
  TempFolder folder;
  MakeDay(folder);
  const std::string day = folder.Read("DAY.DIE");
  const KitOutcome kept = RunKitIn(folder, "fit DAY.DIE --keep 1,4 --keep 8 --most 5=1 -o K.DIE");
  ASSERT_EQ(kept.status, 0) << kept.err;
  const std::string fit = folder.Read("K.DIE");
  for (size_t slot : {0, 3, 7}) EXPECT_EQ(fit.substr(slot * 84, 4), day.substr(slot * 84, 4));
  // A quantity is at least 1 and this line may have at most 1, which leaves a single possible
  // value.
  EXPECT_EQ(fit.substr(4 * 84, 4), "   1");

  // 10-gram portions: two slices of 32 g are 6 (64 g rounds to 60), the quantities count them.
  const KitOutcome grams = RunKitIn(folder, "fit DAY.DIE --grams 10 --keep 1 -o G.DIE");
  ASSERT_EQ(grams.status, 0) << grams.err;
  const std::string regrammed = folder.Read("G.DIE");
  // The 60 characters are the quantity and the 56 after it. The new description is shorter than
  // the old "(1 SLICE, 32G)" one, so the blanks at the end show that nothing of the old text
  // remains.
  EXPECT_EQ(regrammed.substr(0, 60),
            "   6BREAD, WHOLE-WHEAT, COMM. PREP (10G)" + std::string(20, ' '));

  const struct {
    const char* args;
    const char* says;
  } usage[] = {
      {"fit DAY.DIE --keep 9", "--keep 9: no such line of the diet"},
      {"fit DAY.DIE --most 3", "--most 3: give LINE=N"},
      {"fit DAY.DIE --most 3=x", "--most 3=x: give LINE=N"},
      {"fit DAY.DIE --grams x", "--grams x is no weight in grams"},
      {"fit DAY.DIE --force", "--force goes with -o"},
      {"fit", "too few arguments"},
  };
  for (const auto& wrong : usage) {
    SCOPED_TRACE(wrong.args);
    const KitOutcome outcome = RunKitIn(folder, wrong.args);
    // A wrong call gives status 2, while a correct call that cannot be carried out gives 1, as in
    // the tests around this one.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(wrong.says), std::string::npos) << outcome.err;
  }
}

// The steps build on each other: OLD.DIE is refused, then replaced with --force, and that new file
// is the one given a second name further down.
TEST(FitTool, WritesOnlyWhereEveryWriterMay) {
  TempFolder folder;
  MakeDay(folder);
  const std::string foods = folder.Read("NUTRDB");
  folder.Write("OLD.DIE", "old");
  const KitOutcome existing = RunKitIn(folder, "fit DAY.DIE -o OLD.DIE");
  EXPECT_EQ(existing.status, 1);
  EXPECT_NE(existing.err.find("OLD.DIE: exists; give --force to replace it"), std::string::npos)
      << existing.err;
  EXPECT_EQ(folder.Read("OLD.DIE"), "old");
  const KitOutcome forced = RunKitIn(folder, "fit DAY.DIE -o OLD.DIE --force");
  EXPECT_EQ(forced.status, 0) << forced.err;
  // 1848 is 22 records of 84 characters, so the three old bytes are gone and a complete diet file
  // stands in their place.
  EXPECT_EQ(folder.Read("OLD.DIE").size(), 1848u);

  // --force covers an existing diet file but not the food file, which must keep every byte.
  const KitOutcome onFoods = RunKitIn(folder, "fit DAY.DIE -o NUTRDB --force");
  EXPECT_EQ(onFoods.status, 1);
  EXPECT_EQ(folder.Read("NUTRDB"), foods);

  // A hard link makes TWIN.DIE and OLD.DIE two names of one file, and writing to such a file is
  // refused even with --force.
  std::filesystem::create_hard_link(folder.path() / "OLD.DIE", folder.path() / "TWIN.DIE");
  const KitOutcome twoNames = RunKitIn(folder, "fit DAY.DIE -o TWIN.DIE --force");
  EXPECT_EQ(twoNames.status, 1) << twoNames.out;

  const std::vector<std::string> names = NamesIn(folder);
  // Without -o the fit is only shown, so the folder must hold the same names afterwards.
  const KitOutcome shown = RunKitIn(folder, "fit DAY.DIE");
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(NamesIn(folder), names);
}

// A diet file as NUTRIMAP saves it: the records of the food file's foods n, each with its
// quantity, then blank records to 22.
std::string SavedDiet(const std::vector<std::pair<int, long>>& lines) {
  // The bundled file is opened read-only and shared, since it serves the other tests too.
  FoodFile foods;
  foods.Open(kBundled, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
  std::string bytes;
  for (const auto& [quantity, n] : lines) {
    std::string count = std::to_string(quantity);
    // The quantity is set to the right in 4 characters, so 12 becomes two blanks and "12". It must
    // have at most four digits, because the width left over is computed without a sign.
    bytes += std::string(4 - count.size(), ' ') + count + foods.ReadFoodRecord(n);
  }
  // Six lines fill 504 bytes, and resize adds the blanks up to 1848.
  bytes.resize(22 * 84, ' ');
  return bytes;
}

// The way out and back goes through text, so each food has to be found again in NUTRDB by its
// description alone and yield the identical record.
TEST(ImportDietTool, ADietTakenOutComesBackByteForByte) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::ReadWholeFile(kBundled));
  // 9999 is the largest quantity a line holds and fills its 4 characters without padding.
  const std::vector<std::pair<int, long>> lines = {{2, 429},   {1, 577}, {9999, 61},
                                                   {12, 1323}, {1, 1},   {3, 2000}};
  folder.Write("LUNCH.DIE", SavedDiet(lines));
  ASSERT_EQ(RunKitIn(folder, "export-diet LUNCH.DIE lunch.csv").status, 0);
  const KitOutcome back = RunKitIn(folder, "import-diet NUTRDB lunch.csv BACK.DIE");
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, "6 diet lines written to BACK.DIE\n");
  EXPECT_TRUE(folder.Read("BACK.DIE") == folder.Read("LUNCH.DIE"));
  // BACK.DIE exists by now, so the same import is refused until --force is given, which may stand
  // before the file names.
  const KitOutcome again = RunKitIn(folder, "import-diet NUTRDB lunch.csv BACK.DIE");
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(RunKitIn(folder, "import-diet --force NUTRDB lunch.csv BACK.DIE").status, 0);
}

TEST(ImportDietTool, TheFirstLineThatCannotBeTakenIsToldAndNothingWritten) {
  std::string many = "quantity,description\n";
  for (int i = 0; i < 21; ++i) many += "1,\"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)\"\n";
  const struct {
    std::string csv;
    std::string says;
  } cases[] = {
      {"2,\"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)\"\n1,NO SUCH FOOD\n",
       "DAY.csv: line 2: no food \"NO SUCH FOOD\" in the food file"},
      {"1.5,\"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)\"\n",
       "DAY.csv: line 1: a diet line holds a whole number of portions (1 to 9999)"},
      {"x,\"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)\"\n",
       "DAY.csv: line 1: quantity \"x\" is not a number of portions"},
      {"1,APPLES,RAW\n", "DAY.csv: line 1: a line is quantity,description"},
      {many, "DAY.csv: line 22: a diet holds at most 20 lines"},
      {"quantity,description\n", "DAY.csv: the day has no line"},
  };
  for (const auto& wrong : cases) {
    SCOPED_TRACE(wrong.says);
    // Each case has its own folder, so an OUT.DIE written by one case could not be mistaken for
    // another's.
    TempFolder folder;
    folder.Write("NUTRDB", testing::ReadWholeFile(kBundled));
    folder.Write("DAY.csv", wrong.csv);
    const KitOutcome outcome = RunKitIn(folder, "import-diet NUTRDB DAY.csv OUT.DIE");
    EXPECT_EQ(outcome.status, 1);
    // The whole of the error output is compared, so a second message after the first would fail
    // the test.
    EXPECT_EQ(outcome.err, "nutrimap-kit import-diet: " + wrong.says + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT.DIE"));
  }
}

// The same foods recur in a different order from file to file, and TUE.DIE lacks two of them, so
// the sums come out right only if lines are joined by food and not by position.
TEST(ShopTool, AWeekOfThreeFoodsWorkedByHand) {
  // Bread (32 g a slice) 2 + 3 + 1 = 6 slices, 192 g; apples (125 g a cup) 1 + 0 + 2 = 3 cups,
  // 375 g; eggs, whose portion gives no weight, 1.5 + 2 = 3.5, apart.
  const std::string bread = "BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)";
  const std::string apples = "APPLES, RAW, W/ SKN (1 CUP, 125G)";
  const std::string eggs = "EGGS (1 LARGE)";
  // A quantity may have a fraction here: "1.5" is padded to " 1.5", where import-diet takes whole
  // portions only.
  const auto line = [](const std::string& quantity, const std::string& description) {
    return std::string(4 - quantity.size(), ' ') + quantity + testing::Record(description, "80");
  };
  const auto diet = [](const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l;
    bytes.resize(22 * 84, ' ');
    return bytes;
  };
  TempFolder folder;
  folder.Write("MON.DIE", diet({line("2", bread), line("1", apples), line("1.5", eggs)}));
  folder.Write("TUE.DIE", diet({line("3", bread)}));
  folder.Write("WED.DIE", diet({line("2", apples), line("2", eggs), line("1", bread)}));
  const KitOutcome text = RunKitIn(folder, "shop MON.DIE TUE.DIE WED.DIE");
  ASSERT_EQ(text.status, 0) << text.err;
  // Apples come before bread although bread is the first line of MON.DIE, so the list does not
  // follow the order of the files.
  EXPECT_EQ(text.out,
            "Shopping list of 3 diets:\n\n"
            "portions      grams  food\n"
            "       3        375  " +
                apples +
                "\n"
                "       6        192  " +
                bread +
                "\n"
                "\nWithout a weight:\n\nportions  food\n"
                "     3.5  " +
                eggs + "\n");
  const KitOutcome csv = RunKitIn(folder, "shop --csv MON.DIE TUE.DIE WED.DIE");
  ASSERT_EQ(csv.status, 0) << csv.err;
  // Apples and bread are quoted because their descriptions contain commas, and eggs are not. The
  // food without a weight stays in the same table with an empty last field, and each line ends in
  // a carriage return and a line feed.
  EXPECT_EQ(csv.out, "food,portions,grams\r\n\"" + apples + "\",3,375\r\n\"" + bread +
                         "\",6,192\r\n" + eggs + ",3.5,\r\n");
  // One diet that cannot be read fails the whole call, even though MON.DIE is there.
  const KitOutcome missing = RunKitIn(folder, "shop MON.DIE THU.DIE");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "nutrimap-kit shop: THU.DIE: No such file or directory\n");
}

}  // namespace
}  // namespace nutrimap
