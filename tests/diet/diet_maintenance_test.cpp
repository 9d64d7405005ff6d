// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_maintenance.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "diet/diet_directory.h"
#include "diet/diet_screen.h"
#include "diet_fixture.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

using testing::DietProgram;
using testing::NumberedDietLines;

// The row (2 to 21) that shows the marker, 0 when none does.
int MarkerRow(const Screen& screen) {
  for (int row = 2; row <= 21; ++row)
    if (screen.At(row, 1).ch == 0x1A) return row;
  // 0 is not a screen row, so a missing marker cannot match an expected one.
  return 0;
}

TEST(DeleteDietLine, TheMarkerMovesOverLines1To20AndEnterDeletesItsLine) {
  struct Case {
    const char* what;
    int lines;
    const char* keys;
    int startRow;
    int lastRow;                 // where the marker stood at the last key
    std::vector<int> remaining;  // numbers of the LINE foods left, in order
    bool modified;
  };
  const Case cases[] = {
      {"5 lines, Up twice", 5, "Up Up Enter", 6, 4, {1, 2, 4, 5}, true},
      {"5 lines, Esc", 5, "Esc", 6, 6, {1, 2, 3, 4, 5}, false},
      {"20 lines, Down stays",
       20,
       "Down Enter",
       21,
       21,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       true},
      {"Up on line 1", 1, "Up Up Enter", 2, 2, {}, true},
      {"a blank line", 2, "Down Down Enter", 3, 5, {1, 2}, true},
      {"other keys ignored", 3, "F6 A Left Enter", 4, 4, {1, 2}, true},
      {"empty diet", 0, "Enter", 2, 2, {}, true},
  };
  for (const Case& c : cases) {
    DietProgram p;
    std::vector<std::string> lines = NumberedDietLines(c.lines);
    p.SetLines(lines);
    p.io.keyboard.Add(c.keys);
    DeleteDietLine(p.console(), p.diet());
    // The fixture keeps each screen shown, so the first one has the marker at its start and the
    // last one where it stood when the final key was read.
    EXPECT_EQ(MarkerRow(p.io.display.all.front()), c.startRow) << c.what;
    EXPECT_EQ(MarkerRow(p.io.display.all.back()), c.lastRow) << c.what;
    std::vector<std::string> expected;
    for (int n : c.remaining) expected.push_back(lines[n - 1]);
    // The lines below the deleted one close up, so the expected foods come first and the remaining
    // slots, up to all 22, are blank.
    expected.resize(22, std::string(84, ' '));
    for (int slot = 0; slot < 22; ++slot)
      EXPECT_EQ(p.diet().DietList[slot], expected[slot]) << c.what << " slot " << slot;
    EXPECT_EQ(p.diet().DietModified, c.modified) << c.what;
    EXPECT_EQ(p.Beeps(), 0u) << c.what;
  }
}

TEST(DeleteDietLine, AskedWithItsOwnKeyAndTheSpareLineMovesUp) {
  DietProgram p;
  p.SetLines(NumberedDietLines(21));  // slot 20 filled, as a loaded file can leave it
  RedrawDietScreen(p.console(), p.diet());
  p.io.keyboard.Add("Up Enter");
  DeleteDietLine(p.console(), p.diet());
  const Screen& asked = p.io.display.all.front();
  // 18 and 19 are the up and down arrows of the PC character set.
  const std::string use =
      "  USE \x18 AND \x19 CURSOR KEYS TO SELECT LINE TO BE DELETED  THEN PRESS RETURN  ";
  EXPECT_EQ(asked.RowText(23).substr(1, use.size()), use);
  EXPECT_EQ(asked.RowText(24).substr(23, 30), "  PRESS  Esc  KEY TO ABANDON  ");
  // Key labels are 8 columns wide, so the label of the third key starts after 16 spaces.
  EXPECT_EQ(asked.RowText(25).substr(0, 24), std::string(16, ' ') + "3DELFOOD");
  EXPECT_EQ(p.diet().DietList[18], NumberedDietLines(20)[19]);
  EXPECT_EQ(p.diet().DietList[19], NumberedDietLines(21)[20]);
  EXPECT_EQ(p.diet().DietList[20], std::string(84, ' '));
}

TEST(StartNewDiet, YesBlanksTheShownLinesAndNoKeepsEverything) {
  // Enter stands for the Y already shown, and both letters work in either case.
  for (const char* answer : {"Enter", "Y", "y", "N", "n"}) {
    DietProgram p;
    p.SetLines(NumberedDietLines(21));
    p.diet().DietModified = true;
    p.diet().DietName = "LUNCH";
    p.io.keyboard.Add(answer);
    // A copy, not a reference, since the list is about to change under it.
    const auto before = p.diet().DietList;
    const bool yes = answer[0] != 'N' && answer[0] != 'n';
    EXPECT_EQ(StartNewDiet(p.console(), p.diet()),
              yes ? NewDietOutcome::Started : NewDietOutcome::Kept)
        << answer;
    EXPECT_EQ(p.io.display.all.back().RowText(23).substr(25, 30), " START NEW DIETFILE (Y/N) ?  Y")
        << answer;
    // Yes clears the flag, as an empty diet has nothing to save; No must leave the set flag as it
    // was.
    EXPECT_EQ(p.diet().DietModified, !yes) << answer;
    // The name outlives a new diet, so a later save would propose LUNCH again unless it is
    // changed.
    EXPECT_EQ(p.diet().DietName, "LUNCH") << answer;
    for (int slot = 0; slot < 20; ++slot)
      EXPECT_EQ(p.diet().DietList[slot], yes ? std::string(84, ' ') : before[slot]) << answer;
    EXPECT_EQ(p.diet().DietList[20], before[20]) << answer << ": slot 20 is left alone";
  }
}

// Builds the names from the highest number down, so a listing in order proves that the function
// sorted them. Adding 100 keeps three digits in each name, which makes text order and number order
// the same.
std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = n; i >= 1; --i) names.push_back("D" + std::to_string(100 + i) + ".DIE");
  return names;
}

// 1848 bytes is the size of one saved diet of 22 records of 84 bytes.
std::vector<DietFileEntry> Entries(const std::vector<std::string>& names) {
  std::vector<DietFileEntry> entries;
  for (const std::string& name : names) entries.push_back({name, 1848});
  return entries;
}

// The names go in cells of 16 columns, so five fill the 80 of a row. The 7 files of 1848 bytes add
// up to 12936. An empty folder gets "File not found" in place of the names and has no count line.
TEST(DietDirectory, ListsTheNamesSortedFiveToARowThenTheirNumberAndBytes) {
  const std::vector<std::string> rows = DietDirectoryRows("/home/me/diets", Entries(Names(7)), 22);
  const std::vector<std::string> expected = {
      " Directory of /home/me/diets",
      "",
      "D101.DIE        D102.DIE        D103.DIE        D104.DIE        D105.DIE        ",
      "D106.DIE        D107.DIE        ",
      "        7 file(s)          12936 bytes",
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(DietDirectoryRows("/x", {}, 22),
            (std::vector<std::string>{" Directory of /x", "", "File not found"}));
}

TEST(DietDirectory, ALongNameTakesTwoCellsAndWhatDoesNotFitIsCounted) {
  // The long name has 24 characters and so takes two cells, 32 columns. With three short names the
  // row is full at 16 + 32 + 16 + 16 = 80, and D.DIE moves to the next one.
  const std::vector<std::string> wide = DietDirectoryRows(
      "/x", Entries({"A.DIE", "ABCDEFGHIJKLMNOPQRST.DIE", "B.DIE", "C.DIE", "D.DIE"}), 22);
  ASSERT_EQ(wide.size(), 5u);
  EXPECT_EQ(wide[2],
            "A.DIE           ABCDEFGHIJKLMNOPQRST.DIE        B.DIE           C.DIE           ");
  EXPECT_EQ(wide[3], "D.DIE           ");

  // Of the 22 rows allowed, the heading, the empty row, the count and the line for the remainder
  // take four. That leaves 18 rows for 90 names, and 120 - 90 = 30 are reported as not shown. The
  // count and the bytes still cover all 120 files.
  const std::vector<std::string> many = DietDirectoryRows("/x", Entries(Names(120)), 22);
  ASSERT_EQ(many.size(), 22u);
  EXPECT_EQ(many[19].substr(64, 8), "D190.DIE");  // 18 rows of 5 names
  EXPECT_EQ(many[20], "      120 file(s)         221760 bytes");
  EXPECT_EQ(many[21], "       30 more file(s) not shown");
  for (const std::string& row : many) EXPECT_LE(row.size(), 80u);
}

// The extension must be in capitals with a name before it, so lower.die and .DIE are left out, as
// is a folder called SUB.DIE. A link to a regular file is followed and listed.
TEST(DietDirectory, TheFolderGivesItsRegularDieFilesOnly) {
  testing::TempFolder folder;
  folder.Write("LUNCH.DIE", std::string(1848, ' '));
  folder.Write("TEA.DIE", "abc");
  folder.Write("lower.die", "x");
  folder.Write("NUTRDB", "x");
  folder.Write(".DIE", "x");
  std::filesystem::create_directory(folder.path() / "SUB.DIE");
  std::filesystem::create_symlink("LUNCH.DIE", folder.path() / "LINK.DIE");
  std::vector<DietFileEntry> files = ReadDietFolder(folder.path());
  // The entries come in the order the file system gives, so they are sorted here before being
  // checked by position.
  std::sort(files.begin(), files.end(),
            [](const DietFileEntry& a, const DietFileEntry& b) { return a.name < b.name; });
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "LINK.DIE");
  EXPECT_EQ(files[1].name, "LUNCH.DIE");
  EXPECT_EQ(files[1].bytes, 1848u);
  EXPECT_EQ(files[2].name, "TEA.DIE");
  EXPECT_EQ(files[2].bytes, 3u);
  // A folder that cannot be read gives an empty list rather than an exception.
  EXPECT_TRUE(ReadDietFolder(folder.path() / "NO SUCH FOLDER").empty());
}

TEST(ShowDietDirectory, WaitsForAnOrdinaryKeyAndBlanksTheListAgain) {
  DietProgram p;
  p.folder.Write("LUNCH.DIE", std::string(1848, ' '));
  p.SetLines(NumberedDietLines(3));
  RedrawDietScreen(p.console(), p.diet());
  // F4 and Up must be read and passed over; x is the ordinary key that ends the wait. With no key
  // remaining, all three were taken.
  p.io.keyboard.Add("F4 Up x");
  ShowDietDirectory(p.console(), p.program.folder);
  EXPECT_EQ(p.io.keyboard.Remaining(), 0u);
  const Screen& shown = p.io.display.all.back();
  EXPECT_EQ(shown.RowText(1).substr(0, 23), "DIRECTORY OF DIETFILES ");
  // The listing starts on row 2 with its heading and an empty row, which puts the first names on
  // row 4.
  EXPECT_EQ(shown.RowText(4).substr(0, 16), "LUNCH.DIE       ");
  EXPECT_EQ(shown.RowText(24).substr(25, 30), "  PRESS SPACEBAR TO CONTINUE  ");
  EXPECT_EQ(shown.RowText(25).substr(0, 16), std::string(8, ' ') + "2DIR    ");
  // This looks at the console's screen after the return, while the rows above come from the last
  // screen displayed during the wait.
  for (int row = 2; row <= 21; ++row)
    EXPECT_EQ(p.console().screen.RowText(row), std::string(80, ' ')) << row;
}

// The listing over every size that matters: none, one, one row, the last size whose count
// line stops at row 22 (90), the sizes whose names reach row 23 (91 to 95), the first with
// a line of files not shown (96), and many more. After Space the DIETFILE screen is as it
// was before F2, cell for cell and colour for colour: no row keeps a character of it.
TEST(ShowDietDirectory, LeavesNothingOfItselfOnTheDietScreenWhateverItsSize) {
  // Rows 2 to 23 give the listing 22 rows. 90 names need 18 of them, and with the heading, empty
  // row and count end on row 22. From 91 to 95 a 19th row of names pushes the count to row 23. At
  // 96 the names fall back to 18 rows, so 6 files are left over for the extra line.
  const struct {
    int files;
    int lastRow;           // the last row the listing writes
    const char* lastLine;  // what it starts with
  } cases[] = {
      {0, 4, "File not found"},
      {1, 5, "        1 file(s)"},
      {5, 5, "        5 file(s)"},
      {90, 22, "       90 file(s)"},
      {91, 23, "       91 file(s)"},
      {95, 23, "       95 file(s)"},
      {96, 23, "        6 more file(s) not shown"},
      {151, 23, "       61 more file(s) not shown"},
  };
  for (const auto& c : cases) {
    DietProgram p;
    // Adding 1000 keeps the names at 9 characters each, so each takes one cell and the row counts
    // hold.
    for (int i = 1; i <= c.files; ++i) p.folder.Write("D" + std::to_string(1000 + i) + ".DIE", "x");
    p.SetLines(NumberedDietLines(3));
    RedrawDietScreen(p.console(), p.diet());
    ClearRow24(p.console());  // as the program leaves it under the DIETFILE screen
    const Screen before = p.console().screen;
    p.io.keyboard.Add("x");
    ShowDietDirectory(p.console(), p.program.folder);
    RedrawDietScreen(p.console(), p.diet());

    const Screen& listing = p.io.display.all.back();
    const std::string last = listing.RowText(c.lastRow);
    EXPECT_EQ(last.substr(0, std::string_view(c.lastLine).size()), c.lastLine) << c.files;
    // Row 24 holds the prompt to continue, so the check for a blank row below the listing applies
    // only when it ends above row 23.
    if (c.lastRow < 23) {
      EXPECT_EQ(listing.RowText(c.lastRow + 1).substr(0, 20), std::string(20, ' ')) << c.files;
    }
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(p.console().screen.At(row, column), before.At(row, column))
            << c.files << " files, row " << row << " column " << column;
  }
}

}  // namespace
}  // namespace nutrimap
