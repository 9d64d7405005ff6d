// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The reason each refusal gives is its real cause, in one wording for one cause: a device
// or a named pipe is "not a plain file" whether it is read or would be replaced, an empty
// name is said to be one, and an amount says what is wrong with the number.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "folder_snapshot.h"
#include "kit/command.h"
#include "kit_run.h"

namespace nutrimap::kit {
namespace {

using nutrimap::testing::KitOutcome;
using nutrimap::testing::TempFolder;

TEST(KitReasons, EachRefusalSaysItsCause) {
  struct Case {
    std::string args;
    int status;
    std::string err;  // the first line
  };
  const Case cases[] = {
      // where an output would replace something that is no plain file
      {"report LUNCH.DIE -o /dev/null", kFailed,
       "nutrimap-kit report: /dev/null: a device, not a plain file"},
      {"usda --force PIPE --limit 3", kFailed,
       "nutrimap-kit usda: PIPE: a named pipe, not a plain file"},
      {"import --force PIPE foods.csv", kFailed,
       "nutrimap-kit import: PIPE: a named pipe, not a plain file"},
      // ...and the same where it is read
      {"check PIPE", kFailed, "nutrimap-kit check: PIPE: a named pipe, not a plain file"},
      // an empty name, given to write or to read
      {"report LUNCH.DIE -o ''", kFailed,
       "nutrimap-kit report: \"\": an empty name, which names no file"},
      {"import-diet NUTRDB day.csv ''", kFailed,
       "nutrimap-kit import-diet: \"\": an empty name, which names no file"},
      {"export ''", kFailed, "nutrimap-kit export: \"\": an empty name, which names no file"},
      {"report ''", kFailed, "nutrimap-kit report: \"\": an empty name, which names no file"},
      // amounts: what is wrong with the number
      {"recipe NUTRDB LUNCH.DIE --servings 0.0001 --name DISH", kUsage,
       "nutrimap-kit recipe: --servings 0.0001 is less than 0.001, the smallest amount "
       "(amounts are kept in thousandths)"},
      {"recipe NUTRDB LUNCH.DIE --servings 1.2345 --name DISH", kUsage,
       "nutrimap-kit recipe: --servings 1.2345 has more than three decimals (amounts are kept "
       "in thousandths)"},
      {"recipe NUTRDB LUNCH.DIE --servings 0 --name DISH", kUsage,
       "nutrimap-kit recipe: --servings 0 is not more than 0"},
      {"recipe NUTRDB LUNCH.DIE --servings 10000 --name DISH", kUsage,
       "nutrimap-kit recipe: --servings 10000 is more than 9999"},
      {"recipe NUTRDB LUNCH.DIE --servings two --name DISH", kUsage,
       "nutrimap-kit recipe: --servings two is no number"},
      {"recipe NUTRDB LUNCH.DIE --servings -2 --name DISH", kUsage,
       "nutrimap-kit recipe: --servings -2 is no number"},
      {"portion NUTRDB 'FOOD' 0.0001", kUsage,
       "nutrimap-kit portion: 0.0001 is less than 0.001, the smallest amount (amounts are kept "
       "in thousandths)"},
      {"portion NUTRDB --all 100000 OUT", kUsage,
       "nutrimap-kit portion: --all 100000 is more than 99999"},
      {"fit LUNCH.DIE --grams 5g", kUsage, "nutrimap-kit fit: --grams 5g is no weight in grams"},
  };
  for (const Case& c : cases) {
    const TempFolder folder;
    const std::string foods = nutrimap::testing::NumberedFoodFile(3);
    folder.Write("NUTRDB", foods);
    std::string diet = "   1" + foods.substr(0, 80);
    diet.resize(22 * 84, ' ');
    folder.Write("LUNCH.DIE", diet);
    folder.Write("day.csv", "1," + foods.substr(0, 56) + "\n");
    folder.Write("foods.csv", "description,kcal,fibre,carbohydrate,fat,protein\nA,1,0,0,0,0\n");
    ASSERT_EQ(::mkfifo((folder.path() / "PIPE").c_str(), 0600), 0);
    const auto before = nutrimap::testing::Snapshot(folder.path());
    const KitOutcome run = nutrimap::testing::RunKitIn(folder, c.args, ".out", 20);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err) << c.args;
    EXPECT_TRUE(nutrimap::testing::Snapshot(folder.path()) == before) << c.args;
  }
}

}  // namespace
}  // namespace nutrimap::kit
