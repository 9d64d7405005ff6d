// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit report as a user runs it: the same diet files opened in NUTRIMAP show on
// the DIETFILE screen the totals the report gives; its failures and usage errors change no
// file; -o and --force; the text fits 80 columns; the html page needs nothing from outside.
#include "kit/report_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "diet/diet_goals.h"
#include "diet/diet_totals.h"
#include "folder_snapshot.h"
#include "kit/report_layout.h"
#include "program_run.h"

namespace nutrimap::kit {
namespace {

using testing::Record;
using testing::TempFolder;

// What one run gave: RunKit's return value and the full text of its two output streams. Tests
// compare status with kDone, kFailed or kUsage.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the command in the folder, as if started there.
Outcome Report(const TempFolder& folder, std::vector<std::string> args) {
  // The working directory belongs to the whole process, so it is kept here and put back after the
  // run. In between, relative names such as LUNCH.DIE and NUTRDB are looked up in the test's own
  // folder.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CommandIo io{in, out, err};
  // args is taken by value, so putting the command's name in front leaves the caller's list as it
  // was. The nutrient week below passes the same list again and again.
  args.insert(args.begin(), "report");
  const int status = RunKit(args, io);
  std::filesystem::current_path(here);
  return {status, out.str(), err.str()};
}

// Splits one csv row at its commas. A quote only switches the quoted state and is dropped, so
// BREAD, WHITE in quotes stays one field. The carriage return that std::getline leaves at the end
// of a row is dropped as well.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : row) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      fields.push_back(std::exchange(field, ""));
    else if (c != '\r')
      field += c;
  }
  // No comma follows the last field, so it is added here even when empty: "a," gives two fields
  // and an empty row gives one empty field.
  fields.push_back(field);
  return fields;
}

// The csv's total row of a diet: the numbers of the food file's five values.
std::vector<std::string> TotalsOf(const std::string& csv, const std::string& diet) {
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    // Fields gives at least one field, so fields[0] is there even for an empty row, and the &&
    // below then stops before fields[1] is read.
    const std::vector<std::string> fields = Fields(line);
    // Two columns stand between the row's kind and its values, as in
    // "diet,OVER,remains,,,1298,28,275,-0.5,50,": the five values are fields 5 to 9.
    if (fields[0] == "diet" && fields[1] == diet && fields[2] == "total")
      return {fields.begin() + 5, fields.begin() + 10};
  }
  // An empty result means the diet has no total row. The caller asserts a size of five before it
  // indexes the values.
  return {};
}

// In the diets below each of these records follows a quantity of four characters, so "   2" +
// kApple is a line of two apples.
const std::string kApple = Record("APPLE", "52", "2.4", "13.8", ".2", ".3");
const std::string kBread = Record("BREAD, WHITE", "81", "1.92", "13.7", "1.12", "3.98");
const std::string kLard = Record("LARD", "999", "0", "0", "99.9", ".125");
// Only the kcal are given; the other values are left to Record's defaults.
const std::string kGin = Record("GIN (1 FL OZ, 28G)", "73");

// No total is worked by hand here. The report and the program each add up the same files, and the
// five numbers on the screen's totals row are held against the csv's total row.
TEST(ReportCommand, TheDietScreenShowsTheReportsTotalsForTheSameFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  // Twenty-one lines with the quantities 10 to 19 twice over and then 10 once more: the two blanks
  // and the 1 are fixed, and i % 10 is the last digit.
  std::vector<std::string> many;
  for (int i = 0; i < 21; ++i) many.push_back("  1" + std::to_string(i % 10) + kApple);
  // The quantities include the awkward ones: " 1 2" has a blank between its digits, and SHORT's
  // middle line has four blanks and no digit at all.
  const Case cases[] = {
      {"LUNCH", {"   2" + kApple, " 1 2" + kBread, "   1" + kLard}},
      {"FULL", many},
      {"SHORT", {"   1" + kApple, "    " + kBread, "   1" + kApple}},
      {"GIN", {"   3" + kGin}},
      // 9999 x 999 kcal and more: the screen cuts these totals to six characters.
      {"FEAST", {"9999" + kLard, "9999" + Record("PASTA", "999", "9999", "9999", "99", "999")}},
  };
  // Counts the totals too long for the screen, so that the test fails if the case of a cut total
  // stops being exercised.
  int cut = 0;
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("NUTRDB", testing::NumberedFoodFile(30));
    std::string file;
    for (const std::string& line : c.lines) file += line;
    folder.Write(std::string(c.name) + ".DIE", file);
    const Outcome report = Report(folder, {"--format", "csv", std::string(c.name) + ".DIE"});
    ASSERT_EQ(report.status, kDone) << c.name << ": " << report.err;
    const std::vector<std::string> totals = TotalsOf(report.out, c.name);
    // Stops here if the report has no total row for the diet, because the loop below indexes all
    // five values.
    ASSERT_EQ(totals.size(), 5u) << report.out;

    testing::ProgramRun run;
    // The key script gives the diet's name without .DIE, whereas the report was given the file's
    // name with it.
    testing::RunProgram(run, folder, std::string("Enter F4 F8 \"") + c.name + "\" Enter F7 Enter");
    const std::string row22 = run.screen.RowText(22);
    // The label is checked before the numbers, so a run that ended on another screen fails here
    // with the row's text and not with five puzzling differences.
    ASSERT_EQ(row22.substr(1, 15), " TOTALS   KCAL=") << c.name << ": " << row22;
    size_t at = row22.find('=');
    // Each value is the six characters after an equals sign. The search for the next one starts
    // one past the last, or it would find the same sign again.
    for (size_t k = 0; k < 5; ++k, at = row22.find('=', at + 1)) {
      const std::string shown = row22.substr(at + 1, 6);
      // Whole thousandths compare exactly, without the rounding of floating point. They need 64
      // bits: FEAST's kcal are 2 x 9999 x 999 = 19978002, which is 19978002000 thousandths.
      const int64_t whole = ReadThousandths(totals[k]);
      EXPECT_EQ(shown, TotalText(whole)) << c.name << " value " << k << ": " << totals[k];
      // Where the screen has room for the whole number, it is the same number.
      if (totals[k].size() <= 6) {
        EXPECT_EQ(ReadThousandths(shown), whole) << c.name << " value " << k;
      } else {
        // FEAST's 19978002 kcal, for one, is eight characters long, so only the cut text can be
        // compared, not the number read back from it.
        ++cut;
      }
    }
  }
  EXPECT_EQ(cut, 5);  // all five of FEAST
}

// Each case is held to four things: the status, a part of the message, nothing on standard output,
// and a folder that is the same after the run as before it.
TEST(ReportCommand, FailuresSayWhyAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  // kFailed goes with files that cannot be used, kUsage with arguments that make no sense. --force
  // permits replacing an old report but not a file the report is made from, nor the food file,
  // even when the name is spelled another way (./goals.csv) or is a link. With new.txt, the second
  // diet is missing, and no output file may be left behind.
  const Case cases[] = {
      {{"MISSING.DIE"}, kFailed, "nutrimap-kit report: MISSING.DIE: No such file or directory"},
      {{"LUNCH.DIE", "SUB.DIE"}, kFailed, "nutrimap-kit report: SUB.DIE: Is a directory"},
      {{"--goals", "bad.csv", "LUNCH.DIE"},
       kFailed,
       "nutrimap-kit report: bad.csv: line 3: unknown nutrient \"gluten\""},
      {{"--goals", "nan.csv", "LUNCH.DIE"},
       kFailed,
       "nutrimap-kit report: nan.csv: line 1: kcal target \"2,000\""},
      {{"--goals", "none.csv", "LUNCH.DIE"}, kFailed, "nutrimap-kit report: none.csv: No such"},
      {{"-o", "old.txt", "LUNCH.DIE"},
       kFailed,
       "nutrimap-kit report: old.txt: exists; give --force to replace it"},
      {{"-o", "new.txt", "LUNCH.DIE", "MISSING.DIE"}, kFailed, "MISSING.DIE: No such file"},
      {{"-o", "SUB.DIE", "--force", "LUNCH.DIE"}, kFailed, "nutrimap-kit report: SUB.DIE: Is a"},
      {{"-o", "LUNCH.DIE", "--force", "LUNCH.DIE"},
       kFailed,
       "nutrimap-kit report: LUNCH.DIE: is a file the output is made from"},
      {{"--goals", "goals.csv", "-o", "./goals.csv", "--force", "LUNCH.DIE"},
       kFailed,
       "nutrimap-kit report: ./goals.csv: is a file the output is made from"},
      {{"-o", "NUTRDB", "--force", "LUNCH.DIE"},
       kFailed,
       "nutrimap-kit report: NUTRDB is the food file"},
      {{"-o", "foods.link", "--force", "LUNCH.DIE"},
       kFailed,
       "nutrimap-kit report: foods.link is the food file"},
      {{}, kUsage, "nutrimap-kit report: no diet file given"},
      {{"--format", "pdf", "LUNCH.DIE"}, kUsage, "no format pdf (text, csv or html)"},
      {{"--colour", "LUNCH.DIE"}, kUsage, "unknown option --colour"},
      {{"LUNCH.DIE", "-o"}, kUsage, "-o needs a value"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("LUNCH.DIE", "   2" + kApple);
    folder.Write("bad.csv", "nutrient,target\nkcal,1800\ngluten,30\n");
    folder.Write("nan.csv", "kcal,\"2,000\"\n");
    folder.Write("old.txt", "an old report");
    folder.Write("goals.csv", "kcal,1800\n");
    folder.Write("NUTRDB", testing::NumberedFoodFile(3));
    // A second name for the food file. Comparing names alone would let -o foods.link --force
    // through.
    std::filesystem::create_symlink("NUTRDB", folder.path() / "foods.link");
    // A directory with a diet's name: it exists but cannot be read as a diet, nor replaced as an
    // output.
    std::filesystem::create_directory(folder.path() / "SUB.DIE");
    // Taken once all the files are in place and just before the run, so a file that the command
    // creates shows up as well as one it changes.
    const testing::FolderSnapshot before = testing::Snapshot(folder.path());
    const Outcome outcome = Report(folder, c.args);
    EXPECT_EQ(outcome.status, c.status) << c.said;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "") << c.said;
    EXPECT_EQ(testing::Snapshot(folder.path()), before) << c.said;
  }
}

// A refused goals file sends its reader to the help, which names every nutrient there is.
TEST(ReportCommand, TheHelpNamesEveryNutrientAGoalsFileTakes) {
  TempFolder folder;
  const Outcome help = Report(folder, {"--help"});
  ASSERT_EQ(help.status, kDone);
  // The list is the program's own, so a nutrient added there and left out of the help fails here.
  // The space before the key keeps "fat" from being found inside "saturated_fat".
  for (const GoalNutrient& nutrient : kGoalNutrients)
    EXPECT_NE(help.out.find(" " + std::string(nutrient.key)), std::string::npos) << nutrient.key;
}

TEST(ReportCommand, WritesToAFileOnlyReplacingOneWhenForced) {
  TempFolder folder;
  folder.Write("LUNCH.DIE", "   2" + kApple);
  // The options follow the diet here and come before it in the next run; both orders must give the
  // same page.
  const Outcome shown = Report(folder, {"LUNCH.DIE", "--format", "html"});
  ASSERT_EQ(shown.status, kDone) << shown.err;
  const Outcome written = Report(folder, {"--format", "html", "-o", "lunch.html", "LUNCH.DIE"});
  EXPECT_EQ(written.status, kDone) << written.err;
  // With -o the report goes to the file, and standard output carries just this line.
  EXPECT_EQ(written.out, "report of 1 diet written to lunch.html\n");
  EXPECT_EQ(folder.Read("lunch.html"), shown.out);
  // The diet is changed so that a new report would differ from the old one. Otherwise a file left
  // alone and a file written again would look the same below.
  folder.Write("LUNCH.DIE", "   3" + kApple);
  // Without --force the run fails, and the file still holds the page for two apples.
  EXPECT_EQ(Report(folder, {"-o", "lunch.html", "LUNCH.DIE"}).status, kFailed);
  EXPECT_EQ(folder.Read("lunch.html"), shown.out);
  EXPECT_EQ(Report(folder, {"-o", "lunch.html", "--force", "LUNCH.DIE"}).status, kDone);
  // No --format was given, so the file holds the plain text report: the .html in its name does not
  // choose the format.
  EXPECT_EQ(folder.Read("lunch.html"), Report(folder, {"LUNCH.DIE"}).out);
}

// A stream that does something once, when the first bytes are written to it: the report
// starts writing after its first reading of the diets and before its second.
class FirstWriteHook : public std::stringbuf {
 public:
  explicit FirstWriteHook(std::function<void()> hook) : hook_(std::move(hook)) {}

 protected:
  // Blocks of characters reach a stream buffer through xsputn and single ones through overflow
  // when there is no room left. Both are overridden so that the hook runs whichever comes first,
  // before the bytes are stored.
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    Fire();
    return std::stringbuf::xsputn(bytes, count);
  }
  int_type overflow(int_type c) override {
    Fire();
    return std::stringbuf::overflow(c);
  }

 private:
  void Fire() {
    // The hook is taken out of the member before it is called, so later writes, or a write from
    // the hook itself, find it empty and do not run it again. The test for empty matters because
    // calling an empty std::function throws.
    if (hook_) std::exchange(hook_, nullptr)();
  }
  std::function<void()> hook_;
};

TEST(ReportCommand, ADietChangedBetweenItsReadingsIsRefusedNamingIt) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* changed;  // the diet changed once the report starts writing
    std::function<void(TempFolder&, const std::string&)> change;
  };
  // The diet's lines before its last, an apple.
  const auto rewrite = [](const std::string& lines) {
    // lines is captured by value because the returned function is called long after rewrite and
    // its parameter are gone.
    return [lines](TempFolder& folder, const std::string& diet) {
      folder.Write(diet, lines + kApple);
    };
  };
  const auto remove = [](TempFolder& folder, const std::string& diet) {
    std::filesystem::remove(folder.path() / diet);
  };
  // Two of the changes keep the file's length, "   2" to "   3" and "   1" to " 1 1", so comparing
  // sizes would miss them. The others make the diet longer or remove it.
  const Case cases[] = {
      {"one byte of the only diet", {"LUNCH.DIE"}, "LUNCH.DIE", rewrite("   3")},
      {"the only diet gone", {"--format", "csv", "LUNCH.DIE"}, "LUNCH.DIE", remove},
      {"the second of two, the same length",
       {"--format", "html", "LUNCH.DIE", "SUPPER.DIE"},
       "SUPPER.DIE",
       rewrite(" 1 1")},
      {"the second of two, longer",
       {"LUNCH.DIE", "SUPPER.DIE"},
       "SUPPER.DIE",
       rewrite("   1" + kBread + "   2")},
      {"the first of two gone", {"LUNCH.DIE", "SUPPER.DIE"}, "LUNCH.DIE", remove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write("LUNCH.DIE", "   2" + kApple);
    folder.Write("SUPPER.DIE", "   1" + kApple);
    // This repeats what Report does because the output stream has to be the hooked one, and Report
    // makes its own.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::istringstream in;
    // The hook refers to c and folder, which both outlive the run inside this round of the loop.
    FirstWriteHook hooked([&] { c.change(folder, c.changed); });
    // The stream uses the buffer without owning it, so hooked is declared first and is destroyed
    // after it.
    std::ostream out(&hooked);
    std::ostringstream err;
    CommandIo io{in, out, err};
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "report");
    const int status = RunKit(args, io);
    std::filesystem::current_path(here);
    EXPECT_EQ(status, kFailed);
    // The whole of the error text is compared, not a part: one line, naming the diet that changed
    // and not its neighbour. A diet that is gone gets the same words as one that was rewritten.
    EXPECT_EQ(err.str(), "nutrimap-kit report: " + std::string(c.changed) +
                             ": changed while the report was being made\n");
  }
}

TEST(ReportCommand, WhatRemainsIsNegativeWhenOverEvenBelowOneUnit) {
  TempFolder folder;
  // 78.5 g of fat against 78: half a gram over.
  folder.Write("OVER.DIE", "   1" + Record("BUTTER", "702", "0", "0", "78.5", "0"));
  // 2000 - 702 = 1298 kcal remain, and 78 - 78.5 = -0.5 g of fat. Cut to a whole number, -0.5 is 0
  // and has lost its sign, so the minus has to survive by itself.
  const Outcome csv = Report(folder, {"--format", "csv", "OVER.DIE"});
  EXPECT_NE(csv.out.find("diet,OVER,remains,,,1298,28,275,-0.5,50,"), std::string::npos) << csv.out;
  // In words: a floor passed is good news, a ceiling passed by half a gram is over by it.
  struct Case {
    const char* goals;
    const char* row;
  };
  // The goals' columns are nutrient, floor and ceiling; an empty file leaves the default floor of
  // 78. The first percentage is against the goal: 78.5 / 78 = 100.6, and 78.5 / 79 = 99.4. For the
  // range 70-80 it is against the middle, 78.5 / 75 = 104.7. The second percentage stays 100.6
  // whatever the goals say.
  const Case cases[] = {
      {"", "FAT G        min 78   78.5   100.6  100.6  met\n"},
      {"fat,,78\n", "FAT G        max 78   78.5   100.6  100.6  over by 0.5\n"},
      {"fat,70,80\n", "FAT G         70-80   78.5   104.7  100.6  within\n"},
      {"fat,79,\n", "FAT G        min 79   78.5    99.4  100.6  under by 0.5\n"},
  };
  for (const Case& c : cases) {
    folder.Write("goals.csv", c.goals);
    const Outcome text = Report(folder, {"--goals", "goals.csv", "OVER.DIE"});
    EXPECT_NE(text.out.find(c.row), std::string::npos) << c.goals << text.out;
  }
}

// Characters, as a terminal shows them.
size_t Cells(const std::string& line) {
  size_t cells = 0;
  // Counts the bytes that do not continue a UTF-8 character, that is, those whose top two bits are
  // not 10. The pound sign is C2 A3: C2 counts, A3 does not, so it takes one cell.
  for (char c : line) cells += (c & 0xC0) != 0x80;
  return cells;
}

TEST(ReportCommand, AWeekInTextFitsEightyColumnsAndFoldsWithoutCuttingACell) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(3));
  // Byte 9C is the pound sign in code page 437. The report has to turn it into UTF-8, which is why
  // the words looked for below include the sign itself.
  const std::string pasta =
      Record("PASTA, FRESH-REFRIGERATED, PLN, CKD (2 OZ, 57G) W/ \x9c", "75", "1.2", "14.3");
  std::vector<std::string> args;
  const char* days[] = {"MONDAY-BREAKFAST", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                        "FRIDAY",           "SATURDAY", "SUNDAY"};
  for (const char* day : days) {
    // The quantity 125 makes the numbers wide too: 9375 + 999 = 10374 kcal a day, and seven times
    // that is 72618.
    folder.Write(std::string(day) + ".DIE", " 125" + pasta + "   1" + kLard);
    args.push_back(std::string(day) + ".DIE");
  }
  const Outcome text = Report(folder, args);
  ASSERT_EQ(text.status, kDone) << text.err;
  std::istringstream lines(text.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(Cells(line), 80u) << line;
    all.push_back(line);
  }
  // Every word of the description whole on some line; the side-by-side table in blocks.
  for (const char* word : {"PASTA,", "FRESH-REFRIGERATED,", "PLN,", "(2", "57G)", "£"}) {
    EXPECT_NE(text.out.find(std::string(" ") + word), std::string::npos) << word;
  }
  // Counts the lines that name both ends of a block of the side-by-side table, leaving out lines
  // with KCAL in them. One match each means Monday to Friday stand in one block, and Saturday to
  // the mean in the next.
  const auto header = [&](const std::string& first, const std::string& last) {
    return std::count_if(all.begin(), all.end(), [&](const std::string& line) {
      return line.find(first) != std::string::npos && line.find(last) != std::string::npos &&
             line.find("KCAL") == std::string::npos;
    });
  };
  EXPECT_EQ(header("MONDAY-BREAKFAST", "FRIDAY"), 1) << text.out;
  EXPECT_EQ(header("SATURDAY", "MEAN"), 1) << text.out;
  EXPECT_NE(text.out.find("9375"), std::string::npos);   // 125 x 75 kcal
  EXPECT_NE(text.out.find("10374"), std::string::npos);  // and the lard
  EXPECT_NE(text.out.find("72618"), std::string::npos);  // seven days of it
}

// A week with a nutrient table that knows the apple and the bread but not the lard, against
// floors and ceilings, under a title and for a client: the nutrients in every layout, the
// partial totals marked, the text within 80 columns.
TEST(ReportCommand, AWeekWithNutrientsAgainstFloorsAndCeilings) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(3));
  // Values are per portion, for three nutrients only. Any other nutrient is unknown for every
  // line, while sodium and iron are unknown just for the lard.
  folder.Write("NUTRDB.nutrients",
               "description\tsource\tsodium_mg\tiron_mg\tsaturated_fat_g\n"
               "APPLE\t09003\t1\t0.15\t0.035\nBREAD, WHITE\tcsv\t144\t0.8\t0.5\n");
  // An empty cell means no bound on that side: sodium has a ceiling only and iron a floor only.
  // Calories is taken as another name for kcal, as the csv's goals rows show below.
  folder.Write("goals.csv", "nutrient,min,max\nCalories,1800,2200\nsodium,,200\niron,8,\n");
  std::vector<std::string> args = {"--goals", "goals.csv", "--title",
                                   "Week 12", "--for",     "Ann Example"};
  const char* days[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  for (int d = 0; d < 7; ++d) {
    // Sunday adds the lard, which the table does not know.
    folder.Write(std::string(days[d]) + ".DIE",
                 "   2" + kApple + "   1" + kBread + (d == 6 ? "   1" + kLard : ""));
    args.push_back(std::string(days[d]) + ".DIE");
  }
  const Outcome text = Report(folder, args);
  ASSERT_EQ(text.status, kDone) << text.err;
  std::istringstream lines(text.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(Cells(line), 80u) << line;
  // The title is underlined to its own length, seven characters: 7 + 1 + 7 + 1 = 16 with the line
  // ends.
  EXPECT_EQ(text.out.substr(0, 16), "Week 12\n=======\n");
  EXPECT_NE(text.out.find("For: Ann Example\n"), std::string::npos);
  EXPECT_NE(text.out.find("7 diets, MON to SUN."), std::string::npos);
  // A day: 2 + 144 mg of sodium against at most 200; the week's sum against 7 x 200.
  EXPECT_NE(text.out.find(" max 200    146    73.0   6.3  within\n"), std::string::npos);
  // Sunday's iron: 0.3 + 0.8 mg known, the lard not: under the 8 mg floor, unsurely.
  EXPECT_NE(text.out.find(" min 8    1.1+    13.8    6.1  unsure\n"), std::string::npos);
  // Coverage is counted in diet lines, not portions: the two apples are one line, so Sunday has
  // three and the lard is the one unknown.
  EXPECT_NE(text.out.find("iron at least 1.1 mg: 1 of 3 lines unknown"), std::string::npos);
  EXPECT_NE(text.out.find("? not known, no line's food has a value: monounsaturated fat,"),
            std::string::npos)
      << text.out;

  // The format goes in front so that its value is args[1], which is overwritten further down to
  // ask for the html page.
  args.insert(args.begin(), {"--format", "csv"});
  const Outcome csv = Report(folder, args);
  ASSERT_EQ(csv.status, kDone) << csv.err;
  // Finds a row by its first columns and cuts it before the carriage return. A row that is not
  // there gives an empty string.
  const auto row = [&](const std::string& start) {
    const size_t at = csv.out.find(start);
    return at == std::string::npos ? std::string()
                                   : csv.out.substr(at, csv.out.find('\r', at) - at);
  };
  const std::vector<std::string> header = Fields(csv.out.substr(0, csv.out.find('\r')));
  // Looks a cell up by the name of its column. A missing row or column gives "?", which keeps it
  // apart from a cell that is there but empty, as calcium's is expected to be.
  const auto column = [&](const std::string& line, const std::string& key) {
    const std::vector<std::string> fields = Fields(line);
    const auto at = std::find(header.begin(), header.end(), key) - header.begin();
    return static_cast<size_t>(at) < fields.size() ? fields[at] : "?";
  };
  struct Cell {
    const char* row;
    const char* key;
    const char* value;
  };
  // The sums are seven days' worth: 7 x 146 = 1022 mg of sodium against 7 x 200 = 1400. That is
  // below the ceiling yet "unsure", because Sunday's lard could add to it. Monday's iron is
  // plainly "under": all its lines are known, and 2 x 0.15 + 0.8 = 1.1 mg is short of 8.
  const Cell cells[] = {
      {"goals,,ceiling,", "sodium_mg", "200"},     {"goals,,floor,", "kcal", "1800"},
      {"goals,,ceiling,", "kcal", "2200"},         {"sum,,ceiling,", "sodium_mg", "1400"},
      {"sum,,total,", "sodium_mg", "1022"},        {"sum,,lines unknown,", "sodium_mg", "1"},
      {"sum,,standing,", "sodium_mg", "unsure"},   {"diet,MON,standing,", "sodium_mg", "within"},
      {"diet,MON,standing,", "iron_mg", "under"},  {"diet,SUN,total,", "iron_mg", "1.1"},
      {"diet,SUN,lines unknown,", "iron_mg", "1"}, {"mean,,total,", "sodium_mg", "146"},
      {"diet,MON,total,", "calcium_mg", ""},  // no line knows it
  };
  for (const Cell& c : cells) EXPECT_EQ(column(row(c.row), c.key), c.value) << c.row << c.key;

  args[1] = "html";
  const Outcome page = Report(folder, args);
  ASSERT_EQ(page.status, kDone) << page.err;
  EXPECT_NE(page.out.find("<h1>Week 12</h1>"), std::string::npos);
  EXPECT_NE(page.out.find("For: <strong>Ann Example</strong>"), std::string::npos);
  // Each floor and each limit its own bar, with its word.
  EXPECT_NE(page.out.find(">SODIUM MG, limit 200<"), std::string::npos);
  EXPECT_NE(page.out.find(">IRON MG, floor 8<"), std::string::npos);
  EXPECT_NE(page.out.find(">73.0% within<"), std::string::npos);  // 146 of 200 mg
}

TEST(ReportCommand, TheHtmlPageNeedsNothingFromOutsideAndNamesItsSources) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(3));
  folder.Write("MON.DIE", "   2" + kApple + "   1" + kBread);
  folder.Write("TUE.DIE", "   3" + kGin);
  const std::filesystem::path mon = folder.path() / "MON.DIE";
  struct timespec times[2] = {{1'767'225'600, 0}, {1'767'225'600, 0}};  // 2026-01-01 00:00 UTC
  // Gives MON.DIE a known time of last change, from which the page's "saved" date is checked.
  ASSERT_EQ(::utimensat(AT_FDCWD, mon.c_str(), times, 0), 0);
  const Outcome page = Report(folder, {"--format", "html", "MON.DIE", "TUE.DIE"});
  ASSERT_EQ(page.status, kDone) << page.err;
  const std::string& html = page.out;
  // Each of these is a way for a page to run a script or to load or point to something beyond
  // itself.
  for (const char* outside : {"<script", "<link", "<img", "src=", "href=", "url(", "@import",
                              "@font-face", "<iframe", "<object", "<embed"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  EXPECT_NE(html.find("@media print"), std::string::npos);
  EXPECT_NE(html.find("<title>Diet report: 2 diets, MON to TUE</title>"), std::string::npos);
  // Midnight UTC is still the last day of 2025 in time zones west of it, so both dates are
  // accepted.
  const std::regex saved("MON.DIE, saved 202[56]-(12-31|01-01), foods from NUTRDB");
  EXPECT_TRUE(std::regex_search(html, saved)) << html.substr(0, 2000);
  // A title on every chart, headers on every table.
  const std::regex svg("<svg[^>]*><title>[^<]+</title>");
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
    return n;
  };
  // The pattern asks for a title with text directly inside the svg element. As many matches as
  // there are "<svg" means no chart lacks one.
  EXPECT_EQ(static_cast<size_t>(std::distance(std::sregex_iterator(html.begin(), html.end(), svg),
                                              std::sregex_iterator())),
            count("<svg"));
  // The week: its energy, its percentages and the mean's floors and limits; a diet: two.
  EXPECT_EQ(count("<svg"), 3u + 2u * 2u);
  EXPECT_EQ(count("<table"), count("<thead>"));
  EXPECT_EQ(count("<table"), count("<caption>"));

  // The legend's three colours, as lightness (CIE L*) in grey: at least 20 apart.
  const std::regex swatch("background:#([0-9a-f]{6})");
  std::vector<double> lightness;
  // Stops at the first three swatches on the page, which are the legend's.
  for (auto it = std::sregex_iterator(html.begin(), html.end(), swatch);
       it != std::sregex_iterator() && lightness.size() < 3; ++it) {
    const unsigned long rgb = std::stoul((*it)[1].str(), nullptr, 16);
    double y = 0;
    // The shifts pick red, green and blue out of the six hex digits; the weights are each one's
    // share of the luminance y.
    for (const auto& [shift, weight] : {std::pair{16, 0.2126}, {8, 0.7152}, {0, 0.0722}}) {
      const double c = ((rgb >> shift) & 0xff) / 255.0;
      // Undoes the sRGB curve before weighting, because the stored values are not proportional to
      // light.
      y += weight * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    // Turns luminance into L*, from 0 for black to 100 for white: y = 1 gives 116 - 16 = 100. Very
    // dark colours use the straight part of the curve.
    lightness.push_back(y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y);
  }
  ASSERT_EQ(lightness.size(), 3u);
  // Once sorted, the two gaps between neighbours are the smallest there are, so the legend may
  // list its colours in any order.
  std::sort(lightness.begin(), lightness.end());
  EXPECT_GE(lightness[1] - lightness[0], 20) << lightness[0] << " " << lightness[1];
  EXPECT_GE(lightness[2] - lightness[1], 20) << lightness[1] << " " << lightness[2];
}

// Whether bytes are well-formed UTF-8: every sequence of its right length, no stray
// continuation byte, no overlong form.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // char may be signed, and a byte from 80 up would then be negative and pass the test for ASCII
    // below.
    const auto c = static_cast<unsigned char>(text[i]);
    // The leading bits give the length: 110 starts two bytes, 1110 three, 11110 four. É is C3 89,
    // and C3 >> 5 is 6, so two. Anything else, a stray continuation byte included, gets 0.
    const size_t length = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    // Length 0 would never move on, and a sequence that runs past the end would be read out of
    // bounds below. C0 and C1 could only start a two-byte form of a character that fits in one.
    if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2)) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST(ReportCommand, LongNamesAreShortenedAtCharacterBoundaries) {
  struct Case {
    const char* text;
    size_t characters;
    const char* shortened;
  };
  // The limit counts characters and includes the ellipsis: ABCDE at 3 becomes two letters and the
  // mark. A text of exactly the limit, such as three É, is left whole.
  const Case cases[] = {
      {"MONDAY", 24, "MONDAY"},         {"ABCDE", 3, "AB…"}, {"ÉÉÉ", 3, "ÉÉÉ"}, {"ÉÉÉÉ", 3, "ÉÉ…"},
      {"日本語テキスト", 4, "日本語…"}, {"", 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenedText(c.text, c.characters), c.shortened) << c.text;

  // A week whose diet names are longer than the charts give room for, in two-byte characters
  // that a cut by bytes would split: the page is UTF-8 throughout.
  TempFolder folder;
  // Thirty É are 60 bytes, and with the 1 of the file's name 31 characters, well past the 24
  // looked for below.
  std::string long_name;
  for (int i = 0; i < 30; ++i) long_name += "É";
  folder.Write(long_name + "1.DIE", "   2" + kApple);
  folder.Write("ÅÄÖ.DIE", "   1" + kBread);
  const Outcome page = Report(folder, {"--format", "html", long_name + "1.DIE", "ÅÄÖ.DIE"});
  ASSERT_EQ(page.status, kDone) << page.err;
  EXPECT_TRUE(IsUtf8(page.out));
  // The diet's name ends in a 1 that long_name lacks, but both shorten to 23 É and the ellipsis,
  // so the expected text is the same.
  EXPECT_NE(page.out.find(">" + ShortenedText(long_name, 24) + "<"), std::string::npos);
  EXPECT_NE(page.out.find(">" + long_name + "1<"), std::string::npos);  // whole in its heading
}

}  // namespace
}  // namespace nutrimap::kit
