// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A food file where a diet belongs, and a diet where a food file belongs, told apart by what
// they hold whatever their names (a food file ends with the end-of-data marker) and refused
// before anything is read as the other or written over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "folder_snapshot.h"
#include "kit/command.h"
#include "kit_run.h"

namespace nutrimap::kit {
namespace {

using nutrimap::testing::KitOutcome;
using nutrimap::testing::Snapshot;
using nutrimap::testing::TempFolder;

// NUTRDB and FISH are food files, LUNCH.DIE and DINNER a diet of NUTRDB's first food.
void MakeFolder(const TempFolder& folder) {
  const std::string foods = nutrimap::testing::NumberedFoodFile(3);
  folder.Write("NUTRDB", foods);
  folder.Write("FISH", foods);
  std::string diet = "   2" + foods.substr(0, 80);
  diet.resize(22 * 84, ' ');
  folder.Write("LUNCH.DIE", diet);
  folder.Write("DINNER", diet);
  folder.Write("day.csv", "1," + foods.substr(0, 56) + "\n");
}

TEST(KitFileKinds, AFoodFileForADietAndADietForAFoodFileAreRefused) {
  struct Case {
    std::string args;
    std::string err;
  };
  const std::string foodNotDiet = "FISH: a food file, not a diet\n";
  const std::string foodNotDietOut = "FISH is a food file, not a diet\n";
  const std::string dietNotFood = " is a diet, not a food file\n";
  const std::string noMarker = "not a food file (its last record is not the end-of-data marker)\n";
  const Case cases[] = {
      // a food file read as a diet
      {"recipe NUTRDB FISH --servings 2 --name DISH", "nutrimap-kit recipe: " + foodNotDiet},
      {"report FISH", "nutrimap-kit report: " + foodNotDiet},
      {"report LUNCH.DIE FISH", "nutrimap-kit report: " + foodNotDiet},
      {"export-diet FISH", "nutrimap-kit export-diet: " + foodNotDiet},
      {"shop LUNCH.DIE FISH", "nutrimap-kit shop: " + foodNotDiet},
      {"fit FISH", "nutrimap-kit fit: " + foodNotDiet},
      // a diet's writer given a food file
      {"import-diet --force NUTRDB day.csv FISH", "nutrimap-kit import-diet: " + foodNotDietOut},
      {"fit --force LUNCH.DIE -o FISH", "nutrimap-kit fit: " + foodNotDietOut},
      // any other output than a food file given one
      {"export --force NUTRDB FISH",
       "nutrimap-kit export: FISH is a food file, which only a food file replaces\n"},
      {"export-diet --force LUNCH.DIE FISH",
       "nutrimap-kit export-diet: FISH is a food file, which only a food file replaces\n"},
      {"report --force LUNCH.DIE -o FISH",
       "nutrimap-kit report: FISH is a food file, which only a food file replaces\n"},
      // a food file's writer given a diet, by name or not
      {"import --force LUNCH.DIE foods.csv", "nutrimap-kit import: LUNCH.DIE" + dietNotFood},
      {"import --force DINNER foods.csv", "nutrimap-kit import: DINNER" + dietNotFood},
      {"portion --force NUTRDB --all 100 DINNER", "nutrimap-kit portion: DINNER" + dietNotFood},
      // a diet read as a food file: refused before a table is looked at or anything listed
      {"recipe LUNCH.DIE LUNCH.DIE --servings 2 --name DISH",
       "nutrimap-kit recipe: LUNCH.DIE: " + noMarker},
      {"rank LUNCH.DIE sodium", "nutrimap-kit rank: LUNCH.DIE: " + noMarker},
      {"add LUNCH.DIE oats", "nutrimap-kit add: LUNCH.DIE: " + noMarker},
      {"check DINNER", "nutrimap-kit check: DINNER: a diet, not a food file\n"},
  };
  for (const Case& c : cases) {
    const TempFolder folder;
    MakeFolder(folder);
    folder.Write("foods.csv", "description,kcal,fibre,carbohydrate,fat,protein\nDISH,1,0,0,0,0\n");
    const auto before = Snapshot(folder.path());
    const KitOutcome run = nutrimap::testing::RunKitIn(folder, c.args, ".out", 20);
    EXPECT_EQ(run.status, kFailed) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_TRUE(Snapshot(folder.path()) == before) << c.args << ": a file changed";
  }
}

// The same commands take the files that belong there: the checks tell the kinds apart
// rather than refusing everything.
TEST(KitFileKinds, TheRightKindsAreTaken) {
  const char* const commands[] = {
      "report LUNCH.DIE DINNER",
      "export-diet LUNCH.DIE",
      "shop LUNCH.DIE DINNER",
      "recipe NUTRDB DINNER --servings 2 --name DISH",
      "import-diet --force NUTRDB day.csv DINNER",
      "export --force NUTRDB DINNER",
      "import --force FISH foods.csv",
  };
  for (const char* args : commands) {
    const TempFolder folder;
    MakeFolder(folder);
    folder.Write("foods.csv", "description,kcal,fibre,carbohydrate,fat,protein\nDISH,1,0,0,0,0\n");
    const KitOutcome run = nutrimap::testing::RunKitIn(folder, args, ".out", 20);
    EXPECT_EQ(run.status, kDone) << args << "\n" << run.err;
  }
}

// The nutrient table is written through the same checked replacement: a table's name made
// a link to a food file is refused on the very file it leads to, whatever that is named,
// and neither the food file nor the one it would have replaced changes.
TEST(KitFileKinds, TheNutrientTableNeverReplacesAFoodFile) {
  struct Case {
    std::string linkTo;  // what NUTRDB.nutrients leads to
    std::string err;
  };
  const Case cases[] = {
      {"FISH", "nutrimap-kit import: NUTRDB.nutrients is a food file, not a nutrient table\n"},
      {"other/FOODS",
       "nutrimap-kit import: NUTRDB.nutrients is a food file, not a nutrient table\n"},
      {"other/NUTRDB", "nutrimap-kit import: NUTRDB.nutrients is the food file ./other/NUTRDB\n"},
  };
  for (const Case& c : cases) {
    const TempFolder folder;
    MakeFolder(folder);
    std::filesystem::create_directory(folder.path() / "other");
    folder.Write("other/FOODS", nutrimap::testing::NumberedFoodFile(2));
    folder.Write("other/NUTRDB", nutrimap::testing::NumberedFoodFile(2));
    std::filesystem::create_symlink(c.linkTo, folder.path() / "NUTRDB.nutrients");
    folder.Write("in.csv",
                 "description,kcal,fibre,carbohydrate,fat,protein,sodium_mg\n"
                 "DISH,1,0,0,0,0,5\n");
    const auto before = Snapshot(folder.path());
    const KitOutcome run =
        nutrimap::testing::RunKitIn(folder, "import --force NUTRDB in.csv", ".out", 20);
    EXPECT_EQ(run.status, kFailed) << c.linkTo;
    EXPECT_EQ(run.err, c.err) << c.linkTo;
    EXPECT_TRUE(Snapshot(folder.path()) == before) << c.linkTo << ": a file changed";
  }
}

}  // namespace
}  // namespace nutrimap::kit
