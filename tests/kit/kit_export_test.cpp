// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit export and export-diet, run as a user would: what they write, what an
// import of the foods gives back, and how they refuse what they cannot take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "diet/diet_totals.h"
#include "food/food_file.h"
#include "kit_run.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::KitOutcome;
using testing::MarkerRecord;
using testing::NamesIn;
using testing::NumberedFoodFile;
using testing::Record;
using testing::RunKitIn;
using testing::TempFolder;

// Commands below put this path between single quotes, so that a folder name with a space in it
// still makes one argument.
const std::string kBundled = testing::BundledFoodFile();

// The bytes of a food file up to and including its first end-of-data marker.
std::string UpToTheFirstMarker(const std::string& bytes) {
  // Steps by whole 80-byte records, so bytes that match the marker across a record boundary do not
  // count, and a tail shorter than 80 bytes is not compared.
  for (size_t at = 0; at + 80 <= bytes.size(); at += 80)
    if (bytes.compare(at, 80, MarkerRecord()) == 0) return bytes.substr(0, at + 80);
  // Without a marker the bytes come back whole, so a comparison with them fails on its length
  // instead of passing on an empty string.
  return bytes;
}

// Goes the full circle on the bundled file: export to a file, export to standard output, then
// import of the exported sheet, which must give the starting bytes again.
TEST(FoodExportTool, TheBundledFoodsComeBackByteForByte) {
  TempFolder folder;
  const KitOutcome toFile = RunKitIn(folder, "export '" + kBundled + "' foods.csv");
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.err, "");
  FoodFile bundled;
  bundled.Open(kBundled);
  // EndMarkerRecord is the marker's record number, counted from 1, so the foods are one fewer.
  const long foods = bundled.EndMarkerRecord - 1;
  // The message below is built with a thousands group; under 1,000 foods it would start with "0,".
  ASSERT_GE(foods, 1000);
  // Adding 1000 to the remainder and dropping the first digit keeps its leading zeros: 2042 foods
  // give "2", then 1042 cut to "042", so "2,042".
  EXPECT_EQ(toFile.out, std::to_string(foods / 1000) + "," +
                            std::to_string(1000 + foods % 1000).substr(1) +
                            " foods written to foods.csv\n");

  // With no output named, the sheet itself goes to standard output, without the line that counts
  // the foods.
  const KitOutcome toOutput = RunKitIn(folder, "export '" + kBundled + "'");
  ASSERT_EQ(toOutput.status, 0) << toOutput.err;
  EXPECT_EQ(toOutput.out, folder.Read("foods.csv"));

  const KitOutcome back = RunKitIn(folder, "import NUTRDB foods.csv");
  ASSERT_EQ(back.status, 0) << back.err;
  // Compared inside EXPECT_TRUE so that a failure prints the short message, not two whole food
  // files.
  EXPECT_TRUE(folder.Read("NUTRDB") == testing::ReadWholeFile(kBundled))
      << "the re-imported file differs";
}

TEST(FoodExportTool, AFileWithFoodsAddedAndDeletedComesBackUpToItsFirstMarker) {
  // Deleting leaves spare copies of the marker at the end of the file; a few stray bytes
  // after the last are ignored by the program.
  TempFolder folder;
  folder.Write("OLD", NumberedFoodFile(4));
  {
    // The inner block ends the FoodFile's life before the test reads the file back and writes it
    // again.
    FoodFile file;
    file.Open((folder.path() / "OLD").string());
    file.InsertFoodRecord(Record("APPLE, RAW", "52", "2.4", "13.8", ".2", ".3"));
    file.InsertFoodRecord(Record("ZUCCHINI", "17", "1", "3.1", ".3", "1.2"));
    file.DeleteFoodRecord(3);
    file.DeleteFoodRecord(1);
    file.DeleteFoodRecord(2);
  }
  std::string original = folder.Read("OLD");
  // Four foods and two added make six, less three deleted leaves three. The file keeps its length
  // of seven records, as each deletion leaves one more copy of the marker.
  ASSERT_EQ(original.size(), 7u * 80);  // 3 foods, the marker and 3 spare copies
  original += "stray";
  folder.Write("OLD", original);
  const KitOutcome out = RunKitIn(folder, "export OLD foods.csv");
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, "3 foods written to foods.csv\n");
  ASSERT_EQ(RunKitIn(folder, "import NUTRDB foods.csv").status, 0);
  // The 565 bytes of the original come back as 320: the three foods and one marker. The spare
  // markers and the stray bytes are not carried through the CSV.
  EXPECT_EQ(folder.Read("NUTRDB"), UpToTheFirstMarker(original));
  EXPECT_EQ(folder.Read("NUTRDB").size(), 4u * 80);
}

// A value that the import would round is a warning, not a failure: the status stays 0 and the
// sheet holds the exact value, 0.125, while the warning names the ".13" it would come back as.
TEST(FoodExportTool, WarnsOfFoodsThatWouldNotComeBackAndExportsThemAllTheSame) {
  TempFolder folder;
  folder.Write("NUTRDB", Record("APPLE", "52", ".125") + Record("PEAR", "57") + MarkerRecord());
  const KitOutcome run = RunKitIn(folder, "export NUTRDB");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.err,
      "nutrimap-kit export: warning: food 1 will not come back as it is: fibre \".125\" comes "
      "back as \".13\"\n");
  // PEAR is given its kcal alone, and its other columns are written as 0, not left empty.
  EXPECT_EQ(run.out,
            "description,kcal,fibre,carbohydrate,fat,protein\r\n"
            "APPLE,52,0.125,0,0,0\r\n"
            "PEAR,57,0,0,0,0\r\n");
}

TEST(FoodExportTool, RefusesWhatIsNoFoodFileAndLeavesNoOutput) {
  // A fixed seed gives the same noise in every run, as the standard fixes this generator's
  // sequence. Its 500 bytes are six whole records and 20 bytes over.
  std::mt19937 random(11);
  std::string noise(500, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    const char* what;
    std::string bytes;  // the input file's bytes; none when empty
    const char* input;
    const char* message;
  };
  // The two cases without bytes write no input file: one names a file that does not exist, the
  // other the folder made for every case.
  const Case cases[] = {
      {"missing", "", "NUTRDB", "nutrimap-kit export: NUTRDB: No such file or directory\n"},
      {"a folder", "", "sub", "nutrimap-kit export: sub: Is a directory\n"},
      {"no marker", Record("APPLE", "52") + Record("PEAR", "57"), "NUTRDB",
       "nutrimap-kit export: NUTRDB: not a food file (its last record is not the end-of-data "
       "marker)\n"},
      {"random bytes", noise, "NUTRDB",
       "nutrimap-kit export: NUTRDB: not a food file (its last record is not the end-of-data "
       "marker)\n"},
      {"markers only", MarkerRecord() + MarkerRecord(), "NUTRDB",
       "nutrimap-kit export: NUTRDB: holds no food, only end-of-data markers\n"},
  };
  for (const Case& c : cases) {
    // Each input is tried with an output file and without one, since a refusal must neither create
    // the file nor send part of a sheet to standard output.
    for (const char* out : {" foods.csv", ""}) {
      TempFolder folder;
      std::filesystem::create_directory(folder.path() / "sub");
      if (!c.bytes.empty()) folder.Write("NUTRDB", c.bytes);
      // Taken after the input and the folder are in place, so a later difference can come from the
      // export alone.
      const std::vector<std::string> before = NamesIn(folder);
      const KitOutcome run = RunKitIn(folder, std::string("export ") + c.input + out);
      EXPECT_EQ(run.status, 1) << c.what;
      EXPECT_EQ(run.err, c.message) << c.what;
      EXPECT_EQ(run.out, "") << c.what;
      // Comparing all the names also catches a temporary file left behind, not just a foods.csv.
      EXPECT_EQ(NamesIn(folder), before) << c.what << out;
    }
  }
}

TEST(FoodExportTool, ReplacesAnExistingOutputOnlyWithForceAndNeverTheFileItReads) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(2));
  folder.Write("foods.csv", "the user's own sheet");
  KitOutcome run = RunKitIn(folder, "export NUTRDB foods.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nutrimap-kit export: foods.csv: exists; give --force to replace it\n");
  EXPECT_EQ(folder.Read("foods.csv"), "the user's own sheet");

  run = RunKitIn(folder, "export --force NUTRDB foods.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  // A search from the end that may start no later than position 0 is a test of how the text
  // begins.
  EXPECT_EQ(folder.Read("foods.csv").rfind("description,kcal,", 0), 0u);

  // The link's target is relative to the folder that holds the link, so LINK leads to the very
  // file being read.
  std::filesystem::create_symlink("NUTRDB", folder.path() / "LINK");
  // --force permits replacing an output but not the input, whether it is given by its own name or
  // through a link.
  for (const char* args : {"export --force NUTRDB NUTRDB", "export --force NUTRDB LINK"}) {
    run = RunKitIn(folder, args);
    EXPECT_EQ(run.status, 1) << args;
    EXPECT_NE(run.err.find("is a file the output is made from"), std::string::npos) << run.err;
    EXPECT_EQ(folder.Read("NUTRDB"), NumberedFoodFile(2)) << args;
  }
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"LINK", "NUTRDB", "foods.csv"}));
}

// Status 2 marks a wrong command line, against 1 for a command that fails. The folder is empty, so
// the case of three names also shows that arguments are counted before NUTRDB is looked for.
TEST(FoodExportTool, UsageErrorsShowTheirCommandsUsage) {
  TempFolder folder;
  const struct {
    const char* args;
    const char* usage;
  } cases[] = {
      {"export", "usage: nutrimap-kit export [--force] NUTRDB [OUT.csv]"},
      {"export NUTRDB a.csv b.csv", "usage: nutrimap-kit export [--force] NUTRDB [OUT.csv]"},
      {"export-diet", "usage: nutrimap-kit export-diet [--force] NAME.DIE [OUT.csv]"},
      {"export-diet --frce A.DIE", "usage: nutrimap-kit export-diet [--force] NAME.DIE [OUT.csv]"},
  };
  for (const auto& c : cases) {
    const KitOutcome run = RunKitIn(folder, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    // Searched for within the output, since a line saying what was wrong may stand before the
    // usage.
    EXPECT_NE(run.err.find(c.usage), std::string::npos) << run.err;
    EXPECT_TRUE(NamesIn(folder).empty()) << c.args;
  }
}

// The last row of an exported diet.
std::string LastRowOf(const std::string& csv) {
  // The search starts at size - 3 to pass over the line end that closes the text. For
  // "a\r\nb\r\n", of size 6, it finds the one at 1, the row starts at 3 and the result is "b". The
  // text must hold at least two rows, each closed by CR LF.
  const size_t last = csv.rfind("\r\n", csv.size() - 3) + 2;
  return csv.substr(last, csv.size() - last - 2);
}

TEST(DietExportTool, WritesTheShownLinesAndTheirExactTotals) {
  const std::string apple = Record("APPLE", "52", "2.4", "13.8", ".2", ".3");
  const std::string bread = Record("BREAD, WHITE", "81", "1.92", "13.7", "1.12", "3.98");
  const std::string heavy = Record("LARD", "999", "0", "0", "99.9", ".125");
  // One diet record is 84 characters: a quantity of four, then the food's record of 80.
  const std::string blank(84, ' ');
  struct Case {
    const char* what;
    std::vector<std::string> records;
    int lines;  // rows of lines in the export
    const char* totals;
  };
  std::vector<std::string> many;
  // Quantities run 10 to 19 twice and then 10 again. The first twenty add up to 290, and 290 times
  // 52 is the 15080 kcal expected; the 21st would add 520 more.
  for (int i = 0; i < 21; ++i) many.push_back("  1" + std::to_string(i % 10) + apple);
  // A quantity typed "1 2" counts as 1: 2 x 52 + 1 x 81 + 12 x 999 = 12173 kcal. Totals are exact
  // past the screen's width: 9999 x 999 = 9989001. A blank quantity ends the adding up: two rows
  // are written, yet the totals are one apple's 52 kcal, not 104.
  const Case cases[] = {
      {"three lines, one typed as 1 space 2",
       {"   2" + apple, " 1 2" + bread, "  12" + heavy, blank, blank, blank},
       3,
       ",TOTALS,,,,,,12173,6.72,41.3,1200.32,6.08"},
      {"a file of 5 records",
       {"   1" + apple, "   3" + bread, "   2" + apple, " 1 2" + heavy, "  10" + bread},
       5,
       ",TOTALS,,,,,,2208,32.16,219.5,115.06,52.765"},
      {"a file of 21 records: the 21st is not shown", many, 20,
       ",TOTALS,,,,,,15080,696,4002,58,87"},
      {"totals too wide for the screen's six characters",
       {"9999" + heavy},
       1,
       ",TOTALS,,,,,,9989001,0,0,998900.1,1249.875"},
      {"a line after a blank quantity",
       {"   1" + apple, "    " + bread, "   1" + apple},
       2,
       ",TOTALS,,,,,,52,2.4,13.8,0.2,0.3"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::string file;
    for (const std::string& record : c.records) file += record;
    folder.Write("LUNCH.DIE", file);
    const KitOutcome out = RunKitIn(folder, "export-diet LUNCH.DIE");
    ASSERT_EQ(out.status, 0) << c.what << ": " << out.err;
    // Two rows come on top of the diet's lines: the column headings and the totals.
    EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), c.lines + 2) << c.what;
    EXPECT_EQ(LastRowOf(out.out), c.totals) << c.what;
  }
}

// The five numbers behind the labels of a totals line, the screen's or the export's last row,
// in thousandths, read by the program's own rule.
std::vector<int64_t> ScreenTotals(const std::string& row22) {
  std::vector<int64_t> totals;
  // Each value is the six characters after an equals sign, the width the screen gives a total; the
  // next search starts past the sign just found.
  for (size_t at = row22.find('='); at != std::string::npos; at = row22.find('=', at + 1))
    totals.push_back(ReadThousandths(row22.substr(at + 1, 6)));
  return totals;
}

std::vector<int64_t> ExportTotals(const std::string& lastRow) {
  std::vector<int64_t> totals;
  size_t at = 0;
  // The row has twelve fields, numbered from 0. In ",TOTALS,,,,,,52,2.4,..." the label is field 1,
  // fields 2 to 6 are empty and the five totals are fields 7 to 11. A plain split at commas is
  // enough, as no field of this row is quoted.
  for (int field = 0; field < 12; ++field) {
    const size_t comma = lastRow.find(',', at);
    // The last field has no comma after it, so npos is passed as the length and takes the rest of
    // the row.
    const std::string text = lastRow.substr(at, comma == std::string::npos ? comma : comma - at);
    // Reading both sides into thousandths makes "0.2" and ".2" the same number, so the two
    // notations do not matter to the comparison.
    if (field >= 7) totals.push_back(ReadThousandths(text));
    at = comma + 1;
  }
  return totals;
}

TEST(DietExportTool, TheTotalsRowEqualsWhatTheDietScreenShowsForTheSameFile) {
  const std::string apple = Record("APPLE", "52", "2.4", "13.8", ".2", ".3");
  const std::string bread = Record("BREAD, WHITE", "81", "1.92", "13.7", "1.12", "3.98");
  const std::string lard = Record("LARD", "999", "0", "0", "99.9", ".125");
  std::vector<std::string> many;
  for (int i = 0; i < 21; ++i) many.push_back("  1" + std::to_string(i % 10) + apple);
  // Totals that fit the screen's six characters, so that the screen shows them whole.
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"three lines, one typed as 1 space 2", {"   2" + apple, " 1 2" + bread, "   1" + lard}},
      {"5 records",
       {"   1" + apple, "   3" + bread, "   2" + apple, " 1 2" + lard, "  10" + bread}},
      {"21 records", many},
      {"a line after a blank quantity", {"   1" + apple, "    " + bread, "   1" + apple}},
  };
  for (const auto& [what, records] : cases) {
    TempFolder folder;
    // The program is run on a food file of its own, whose foods are not those of the diet: the
    // totals must come from the records inside LUNCH.DIE.
    folder.Write("NUTRDB", NumberedFoodFile(30));
    std::string file;
    for (const std::string& record : records) file += record;
    folder.Write("LUNCH.DIE", file);
    const KitOutcome out = RunKitIn(folder, "export-diet LUNCH.DIE");
    ASSERT_EQ(out.status, 0) << what << ": " << out.err;

    testing::ProgramRun run;
    // The keys open the saved diet by name and bring up its lines; the totals are then read from
    // row 22 of the screen.
    testing::RunProgram(run, folder, "Enter F4 F8 \"lunch\" Enter F7 Enter");
    const std::string row22 = run.screen.RowText(22);
    // Stops here if the keys led to another screen, where a comparison of numbers would mean
    // nothing.
    ASSERT_NE(row22.find("TOTALS"), std::string::npos) << what << ": " << row22;
    const std::vector<int64_t> shown = ScreenTotals(row22);
    // Five values must have been found first, so that a label lost from the screen is reported
    // with the row itself.
    ASSERT_EQ(shown.size(), 5u) << what << ": " << row22;
    EXPECT_EQ(ExportTotals(LastRowOf(out.out)), shown) << what << ": " << row22;
  }
}

TEST(DietExportTool, WritesTheFileItIsGivenOrRefusesWhatItCannotRead) {
  TempFolder folder;
  // One record of 84 bytes is the whole file: a diet need not be padded with blank lines to be
  // exported.
  folder.Write("LUNCH.DIE", "   2" + Record("APPLE", "52"));
  std::filesystem::create_directory(folder.path() / "SUB.DIE");
  KitOutcome run = RunKitIn(folder, "export-diet LUNCH.DIE lunch.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1 diet line written to lunch.csv\n");
  EXPECT_EQ(folder.Read("lunch.csv"), RunKitIn(folder, "export-diet LUNCH.DIE").out);
  // Removed so that the refusals below can be checked against a folder holding just the diet and
  // the subfolder.
  std::filesystem::remove(folder.path() / "lunch.csv");

  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"NONE.DIE out.csv", "nutrimap-kit export-diet: NONE.DIE: No such file or directory\n"},
      {"SUB.DIE out.csv", "nutrimap-kit export-diet: SUB.DIE: Is a directory\n"},
      {"SUB.DIE", "nutrimap-kit export-diet: SUB.DIE: Is a directory\n"},
  };
  for (const Case& c : cases) {
    run = RunKitIn(folder, std::string("export-diet ") + c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_EQ(run.err, c.message) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"LUNCH.DIE", "SUB.DIE"})) << c.args;
  }
}

// A description a spreadsheet would take for a formula, in every CSV the kit writes: each
// writes it with a leading ', and the food list's CSV imports back to the very file.
TEST(CsvOutputs, ADescriptionLikeAFormulaIsWrittenNeutralisedAndImportsBack) {
  TempFolder folder;
  const std::string food = Record("=1+2 CAKE", "100", "1", "2", "3", "4");
  // "=" comes before "@" in the character codes, so the foods already stand in sorted order and
  // the import can give the same bytes back.
  const std::string foods = food + Record("@HOME BREAD", "80") + MarkerRecord();
  folder.Write("NUTRDB", foods);
  // One line of food and 21 blank ones make a file of 22 records, 1848 bytes.
  folder.Write("LUNCH.DIE", "   1" + food + std::string(84 * 21, ' '));
  struct Case {
    const char* command;
    const char* written;
  };
  // The food list is exported twice to look for each of its two descriptions. In the diet's CSV
  // and the report the description is not the first field, hence the comma before the quote mark.
  const Case cases[] = {
      {"export NUTRDB out.csv", "'=1+2 CAKE,100"},
      {"export NUTRDB out.csv", "'@HOME BREAD,80"},
      {"export-diet LUNCH.DIE out.csv", ",'=1+2 CAKE,"},
      {"report --format csv -o out.csv LUNCH.DIE", ",'=1+2 CAKE"},
  };
  for (const Case& c : cases) {
    // Clears the previous case's output, so that no command needs --force; removing a file that is
    // not there is no error.
    std::filesystem::remove(folder.path() / "out.csv");
    const KitOutcome run = RunKitIn(folder, c.command);
    ASSERT_EQ(run.status, 0) << c.command << ": " << run.err;
    const std::string csv = folder.Read("out.csv");
    EXPECT_NE(csv.find(c.written), std::string::npos) << c.command << ":\n" << csv;
    // A field begins after a comma or after a line end, so these two searches cover a bare "=" in
    // the middle of a row and at its start.
    EXPECT_EQ(csv.find(",=1+2"), std::string::npos) << c.command;
    EXPECT_EQ(csv.find("\n=1+2"), std::string::npos) << c.command;
  }
  // The loop leaves the report in out.csv, so the food list is exported over it before the import.
  ASSERT_EQ(RunKitIn(folder, "export --force NUTRDB out.csv").status, 0);
  const KitOutcome back = RunKitIn(folder, "import BACK out.csv");
  ASSERT_EQ(back.status, 0) << back.err;
  // The import takes the leading quote mark off again: BACK equals the first file to the byte, its
  // marker included.
  EXPECT_EQ(folder.Read("BACK"), foods);
}

}  // namespace
}  // namespace nutrimap
