// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Names a command prints come from files' names and the command line, so they may hold any
// byte: check's name of the food file (a sparse one among them) and the report's names of
// diets, files, its title and its client reach neither a terminal nor a page as control
// characters, but shown escaped ("\033").
#include <gtest/gtest.h>

#include <string>

#include "kit/command.h"
#include "kit_run.h"

namespace nutrimap::kit {
namespace {

using nutrimap::testing::KitOutcome;
using nutrimap::testing::TempFolder;

// A name that would set the terminal's title, and how the kit shows it.
const std::string kTitleSetter = "\x1b]0;PWNED\a";
const std::string kShown = "\\033]0;PWNED\\007";

// Any control character in out other than the line ends the format itself writes.
std::string ControlIn(const std::string& out) {
  for (const char c : out)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r') || c == 0x7f)
      return "byte " + std::to_string(static_cast<unsigned char>(c));
  return "";
}

TEST(KitShownNames, CheckAndReportShowControlCharactersEscaped) {
  struct Case {
    std::string args;
    std::string shown;  // a text the output must hold
  };
  const std::string diet = kTitleSetter + "LUNCH.DIE";
  const Case cases[] = {
      // a food file whose second record is zero bytes, as in a sparse file, named with an
      // escape sequence
      {"check '" + kTitleSetter + "FOODS'", kShown + "FOODS: record 2: "},
      {"report '" + diet + "'", kShown + "LUNCH: " + kShown + "LUNCH.DIE, saved"},
      {"report --format html '" + diet + "'", "The lines of " + kShown + "LUNCH"},
      {"report --format csv '" + diet + "'", kShown + "LUNCH"},
      {"report --title '" + kTitleSetter + "' --for '" + kTitleSetter + "' LUNCH.DIE '" + diet +
           "'",
       "For: " + kShown},
  };
  for (const Case& c : cases) {
    const TempFolder folder;
    const std::string foods = nutrimap::testing::NumberedFoodFile(3);
    folder.Write("NUTRDB", foods);
    std::string sparse = foods;
    sparse.replace(80, 80, std::string(80, '\0'));
    folder.Write(kTitleSetter + "FOODS", sparse);
    std::string lunch = "   1" + foods.substr(0, 80);
    lunch.resize(22 * 84, ' ');
    folder.Write("LUNCH.DIE", lunch);
    folder.Write(diet, lunch);
    const KitOutcome run = nutrimap::testing::RunKitIn(folder, c.args, ".out", 20);
    EXPECT_EQ(ControlIn(run.out), "") << c.args;
    EXPECT_EQ(ControlIn(run.err), "") << c.args;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.args << "\n" << run.out;
  }
}

}  // namespace
}  // namespace nutrimap::kit
