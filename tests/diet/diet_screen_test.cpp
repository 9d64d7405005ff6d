// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_screen.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "diet/diet_add.h"
#include "diet_fixture.h"
#include "screen_dump.h"

namespace nutrimap {
namespace {

using testing::DietFileOf;
using testing::DietProgram;
using testing::DumpScreen;
using testing::NumberedDietLines;
using testing::NumberedFoodFile;
using testing::ProgramRun;
using testing::TempFolder;

// Plays scripted keys into the program and checks what the screen, speaker, printer and folder end
// up holding. The DietScreen tests start a new program for each Run but share the test's folder,
// so a saved diet passes from one run to the next while the diet in memory does not. Many tests
// take a second, shorter run as the expected screen instead of spelling it out. The later tests
// call the adding and redrawing functions directly on a prepared diet. Rows count from 1, whereas
// substr offsets count from 0, so offset 17 is column 18.
const std::string kZeroTotals =
    " TOTALS   KCAL=     0  FIBRE=     0  CARB=     0  FAT=     0  PROTEIN=     0  ";
// Each of the ten keys takes 8 characters, which fills the 80 columns exactly.
const std::string kDietKeyBar =
    "1HELP   2DIR    3DELFOOD4FOODFIL5PRINT  6SAVEFIL7LOADFIL8NAME   9NEWDIET0EXIT   ";

// Whole-program runs on a food file of 30 numbered foods; the bar starts on FOOD 0010
// (10 kcal, fibre 1.5, carbohydrate 12, fat .5, protein 3).
class DietScreen : public ::testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override { folder.Write("NUTRDB", NumberedFoodFile(30)); }
  // The result is the screen left when the script runs out of keys. A message that is gone by then
  // can only be found with keepAll, which keeps the screens shown on the way in display.all.
  ProgramRun Run(const std::string& script, bool keepAll = false) {
    ProgramRun run;
    run.io.display.keepAll = keepAll;
    RunProgram(run, folder, script);
    return run;
  }
};

TEST_F(DietScreen, AfterStartUpItShowsAnEmptyDietAndZeroTotals) {
  // Enter leads from the title to the food list, and F4 from there to the diet.
  const ProgramRun run = Run("Enter F4");
  EXPECT_EQ(run.screen.RowText(1),
            "   QUAN          FOOD TYPE                             DIETFILE NAME:           ");
  EXPECT_EQ(run.screen.RowAttrs(1), std::string(80, '\x75'));
  // Rows 2 to 21 are the 20 rows for diet lines, so line n stands on row n + 1.
  for (int row = 2; row <= 21; ++row)
    EXPECT_EQ(run.screen.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(run.screen.RowText(22), " " + kZeroTotals + " ");
  // Only the 78 characters of the totals are checked for colour; the blank at either end of the
  // row is left out.
  EXPECT_EQ(run.screen.RowAttrs(22).substr(1, 78), std::string(78, '\x71'));
  EXPECT_EQ(run.screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(run.screen.RowText(25), kDietKeyBar);
}

TEST_F(DietScreen, F5OnAnEmptyDietReportsItWithDimmedClosingArrows) {
  const ProgramRun run = Run("Enter F4 F5", true);
  const std::string framed = " \x1A\x1A DIETFILE IS EMPTY \x1B\x1B ";
  const Screen* shown = nullptr;
  // The message is gone from the final screen, so it is looked for among all those shown; the last
  // match is kept.
  for (const Screen& s : run.io.display.all)
    if (s.RowText(23).substr(26, framed.size()) == framed) shown = &s;
  ASSERT_NE(shown, nullptr);
  // The 25 characters split into 4 for the opening arrows, 17 for the text and 4 for the closing
  // arrows. The text's 0x97 is the arrows' 0x17 with the top bit set.
  EXPECT_EQ(shown->RowAttrs(23).substr(26, framed.size()),
            std::string(4, '\x17') + std::string(17, '\x97') + std::string(4, '\x18'));
  // While the message stands, the bar keeps just the key that was pressed: four blank cells of 8,
  // the F5 cell, then five blank ones.
  EXPECT_EQ(shown->RowText(25), std::string(32, ' ') + "5PRINT  " + std::string(40, ' '));
  // Subtracting the sounds of the same run without F5 leaves the message's own four beeps.
  EXPECT_EQ(run.io.speaker.sounds.size() - Run("Enter F4").io.speaker.sounds.size(), 4u);
  EXPECT_EQ(DumpScreen(run.screen), DumpScreen(Run("Enter F4").screen));
}

TEST_F(DietScreen, AFoodAddedWithEnterShowsOnTheDietAndItsTotalsStayUnderTheFoodList) {
  const ProgramRun asking = Run("Enter Enter");
  // The diet is still empty, so the food appears on its first free row, row 2, with the question
  // on the row below it.
  EXPECT_EQ(asking.screen.RowText(2).substr(17, 62), "FOOD 0010" + std::string(53, ' '));
  EXPECT_EQ(asking.screen.RowAttrs(2).substr(17, 62), std::string(62, '\x71'));
  EXPECT_EQ(asking.screen.RowText(3).substr(0, 30), " ENTER QUANTITY IN PORTIONS   ");
  EXPECT_EQ(asking.screen.RowAttrs(2).substr(3, 4), std::string(4, '\x4E'));  // the field

  const ProgramRun added = Run("Enter Enter \"2\" Enter");
  const ProgramRun before = Run("Enter");
  // After the quantity is entered the food list is back: heading, first food, the bar on row 11,
  // last food and key bar must match a run that added nothing.
  for (int row : {1, 2, 11, 21, 25})
    EXPECT_EQ(added.screen.RowText(row), before.screen.RowText(row)) << row;
  // Two portions of FOOD 0010: 2 x 10 kcal, 2 x 1.5 fibre, 2 x 12 carbohydrate, 2 x .5 fat and 2 x
  // 3 protein.
  EXPECT_EQ(added.screen.RowText(22),
            "  TOTALS   KCAL=    20  FIBRE=     3  CARB=    24  FAT=     1  PROTEIN=     6   ");
  EXPECT_EQ(added.screen.RowText(23), before.screen.RowText(23));

  // The second food adds 13 portions of FOOD 0012 to the first one's 20 kcal and 3 fibre: 20 + 13
  // x 12 = 176 and 3 + 13 x 1.5 = 22.5.
  const ProgramRun diet = Run("Enter Enter \"2\" Enter Down Down Enter \"13\" Enter F4");
  EXPECT_EQ(diet.screen.RowText(2), "      2          FOOD 0010" + std::string(54, ' '));
  EXPECT_EQ(diet.screen.RowText(3), "     13          FOOD 0012" + std::string(54, ' '));
  EXPECT_EQ(diet.screen.RowText(4), std::string(80, ' '));
  EXPECT_EQ(diet.screen.RowText(22),
            "  TOTALS   KCAL=   176  FIBRE=  22.5  CARB=   180  FAT=   7.5  PROTEIN=    45   ");
}

TEST_F(DietScreen, F4BackKeepsTheListWhereItWasAndTheTotalsOnRow22) {
  const ProgramRun before = Run("Enter Down Down");
  const ProgramRun back = Run("Enter Down Down F4 F4");
  // Row 22 is left out of the comparison and checked by itself below, because the totals stay
  // there after the diet screen is left.
  for (int row = 1; row <= 21; ++row)
    EXPECT_EQ(back.screen.RowText(row), before.screen.RowText(row)) << row;
  EXPECT_EQ(back.screen.RowAttrs(13), std::string(80, '\x71'));  // the bar on FOOD 0012
  EXPECT_EQ(back.screen.RowText(22), " " + kZeroTotals + " ");
  EXPECT_EQ(back.screen.RowText(25), before.screen.RowText(25));
}

TEST_F(DietScreen, AKeyWithoutAFunctionBeepsOnceAndRedraws) {
  const ProgramRun before = Run("Enter Enter \"2\" Enter F4");
  for (const char* key : {"Enter", "Esc", "Up", "Down", "Home", "Space", "a", "F11", "F12"}) {
    // The Down after the key is typed ahead and must be thrown away with the beep. Down has no
    // function here either, so if it were acted on there would be a second sound.
    const ProgramRun run = Run(std::string("Enter Enter \"2\" Enter F4 ") + key + " +Down");
    EXPECT_EQ(DumpScreen(run.screen), DumpScreen(before.screen)) << key;
    EXPECT_EQ(run.io.speaker.sounds.size(), before.io.speaker.sounds.size() + 1) << key;
    EXPECT_EQ(run.io.keyboard.Remaining(), 0u) << key << ": the typed-ahead key was kept";
  }
}

TEST_F(DietScreen, F1ComesBackToThisScreenAndF5PrintsADiet) {
  const ProgramRun before = Run("Enter Enter \"2\" Enter F4");
  EXPECT_EQ(DumpScreen(Run("Enter Enter \"2\" Enter F4 F1 Space").screen),
            DumpScreen(before.screen));
  const ProgramRun printed = Run("Enter Enter \"2\" Enter F4 F5 Enter");
  // A diet of one food still prints 64 lines.
  EXPECT_EQ(printed.io.printer.lines.size(), 64u);
  EXPECT_EQ(DumpScreen(printed.screen), DumpScreen(before.screen));
}

TEST_F(DietScreen, LeavingFromEitherScreenCautionsOfAnUnsavedDietAndNoGoesBack) {
  struct Case {
    const char* what;
    const char* keys;
    const char* caution;  // empty: none
  };
  // The last key of each script must be the one that leaves, because the loop cuts it off to get
  // the screen that "no" returns to.
  const Case cases[] = {
      {"unchanged, diet screen", "Enter F4 F10", ""},
      {"un-named, diet screen", "Enter Enter \"1\" Enter F4 F10",
       "CAUTION YOU HAVE NOT SAVED THE UN-NAMED DIETFILE"},
      {"un-named, food screen", "Enter Enter \"1\" Enter F10",
       "CAUTION YOU HAVE NOT SAVED THE UN-NAMED DIETFILE"},
      {"named, diet screen", "Enter Enter \"1\" Enter F4 F8 \"DINNER\" Enter F10",
       "CAUTION YOU HAVE NOT SAVED THE DIETFILE NAMED: DINNER"},
      {"named, food screen", "Enter Enter \"1\" Enter F4 F8 \"DINNER\" Enter F4 F10",
       "CAUTION YOU HAVE NOT SAVED THE DIETFILE NAMED: DINNER"},
      {"Ctrl+C, diet screen", "Enter Enter \"1\" Enter F4 CtrlC",
       "CAUTION YOU HAVE NOT SAVED THE UN-NAMED DIETFILE"},
  };
  for (const Case& c : cases) {
    const ProgramRun asking = Run(c.keys);
    EXPECT_EQ(asking.screen.RowText(23).substr(22, 34), " EXIT THIS PROGRAM TO DOS ? (Y/N) ")
        << c.what;
    // The caution starts at column 12. Where none is due, the 69 columns from there to the end of
    // the row must be blank.
    const std::string caution = *c.caution ? std::string(" \x1A\x1A ") + c.caution + " \x1B\x1B "
                                           : std::string(80 - 11, ' ');
    EXPECT_EQ(asking.screen.RowText(24).substr(11, caution.size()), caution) << c.what;

    // No goes back to the screen it came from; yes ends the program.
    const std::string keys = c.keys;
    // "Enter F4 F10" becomes "Enter F4", the screen as it was before the question.
    const std::string stay = keys.substr(0, keys.rfind(' '));
    EXPECT_EQ(DumpScreen(Run(keys + " N").screen), DumpScreen(Run(stay).screen)) << c.what;
    EXPECT_TRUE(Run(keys + " Y").ended) << c.what;
  }
}

TEST_F(DietScreen, SavedThenLoadedInANewRunShowsTheSameRowsAndTotals) {
  const ProgramRun saved = Run(
      "Enter Enter \"2\" Enter Down Enter \"13\" Enter PgDn Enter \"125\" Enter F4 F8 \"LUNCH\" "
      "Enter F6 Enter");
  // The size is that of 22 lines of 84 characters, so a diet of three foods is saved with its
  // unused lines too. The test stops here on a mismatch, since loading would then prove nothing.
  ASSERT_EQ(folder.Read("LUNCH.DIE").size(), 1848u);
  // This run starts with an empty diet, so whatever it shows can only have come from the file.
  const ProgramRun loaded = Run("Enter F4 F8 \"LUNCH\" Enter F7 Enter");
  EXPECT_EQ(DumpScreen(loaded.screen), DumpScreen(saved.screen));
  EXPECT_EQ(testing::CompareGolden(loaded.screen, "diet_screen"), "");
  // Loaded and not changed since: no caution on leaving.
  EXPECT_EQ(Run("Enter F4 F8 \"LUNCH\" Enter F7 Enter F10").screen.RowText(24),
            std::string(80, ' '));
}

// Stands in for the system's write and fails as POSIX prescribes, with -1 and the reason in errno;
// the program's message is built on that reason.
ssize_t DiskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(DietScreen, ASaveOnAFullDiskSaysSoAndTheDietStaysUnsaved) {
  // The earlier file has contents of its own, so a failed save that had already emptied or
  // replaced it would show.
  folder.Write("LUNCH.DIE", "OLD DIET");
  ProgramRun run;
  run.io.platform.files.write = DiskFull;
  run.io.display.keepAll = true;
  RunProgram(run, folder, "Enter Enter \"2\" Enter F4 F8 \"LUNCH\" Enter F6 Enter F10");
  EXPECT_EQ(folder.Read("LUNCH.DIE"), "OLD DIET");
  bool reported = false;
  for (const Screen& s : run.io.display.all)
    reported |=
        s.RowText(23).find("DIETFILE NOT SAVED: NO SPACE LEFT ON DEVICE") != std::string::npos;
  EXPECT_TRUE(reported);
  // The caution on leaving shows that the failed save did not mark the diet as saved. Offset 15
  // skips the blank, two arrows and blank that begin at column 12.
  EXPECT_EQ(run.screen.RowText(24).substr(15, 47),
            "CAUTION YOU HAVE NOT SAVED THE DIETFILE NAMED: ");
}

TEST_F(DietScreen, NewDietAndLoadingWithoutANameGoOnToTheNameField) {
  folder.Write("LUNCH.DIE", DietFileOf(NumberedDietLines(3)));
  // Three ways to the name field: confirming a new diet, loading with no name given, and answering
  // no to loading the diet already named. The empty row 2 shows that the old diet is gone or that
  // nothing was loaded.
  for (const char* keys :
       {"Enter Enter \"1\" Enter F4 F9 Enter", "Enter F4 F7", "Enter F4 F8 \"LUNCH\" Enter F7 N"}) {
    const ProgramRun run = Run(keys);
    EXPECT_EQ(run.screen.RowText(1).substr(48, 21), " ENTER FOODFILE NAME:") << keys;
    EXPECT_EQ(run.screen.RowText(2), std::string(80, ' ')) << keys;
  }
  // The first F7 only gets as far as asking for the name; it takes a second F7 and Enter to load
  // the file.
  const ProgramRun named = Run("Enter F4 F7 \"LUNCH\" Enter F7 Enter");
  EXPECT_EQ(named.screen.RowText(4), "      1          LINE 03" + std::string(56, ' '));
}

TEST_F(DietScreen, TheDirectoryListsTheSavedDiets) {
  // The names are written out of alphabetical order, and one has a digit and a space, so that
  // order and odd names are part of the golden screen.
  for (const char* name : {"SUPPER.DIE", "LUNCH.DIE", "BREAKFAST.DIE", "1ST WEEK.DIE"})
    folder.Write(name, DietFileOf(NumberedDietLines(22)));
  folder.Write("NOTES.TXT", "x");
  const ProgramRun run = Run("Enter Enter \"2\" Enter F4 F2");
  // " Directory of " takes 14 characters and the path is padded to fill the row, which holds for
  // paths of up to 66 characters.
  EXPECT_EQ(run.screen.RowText(2), (" Directory of " + folder.path().string())
                                       .append(80 - 14 - folder.path().string().size(), ' '));
  // The folder's name differs from run to run; the rest of the screen is the golden one.
  Screen shown = run.screen;
  const std::string row2 = " Directory of FOLDER" + std::string(60, ' ');
  // Only the text of row 2 is replaced; its attributes are put back as the program drew them, so
  // the golden screen still checks them.
  shown.PutTextBlock(2, 1, 1, 80, row2, run.screen.RowAttrs(2));
  EXPECT_EQ(testing::CompareGolden(shown, "diet_directory"), "");
  const ProgramRun back = Run("Enter Enter \"2\" Enter F4 F2 F5 Space");
  EXPECT_EQ(DumpScreen(back.screen), DumpScreen(Run("Enter Enter \"2\" Enter F4").screen));
}

TEST(AddFoodToDiet, StoresTheTidiedQuantityOnlyWhenItIsAboveZero) {
  // The field holds four characters: leading zeros go and the rest is right-aligned, so 0012
  // becomes "  12", while an inner space stays and the fifth digit of 12345 is dropped.
  const struct {
    const char* keys;
    const char* quantity;  // nullptr: nothing added
  } cases[] = {
      {"\"2\" Enter", "   2"},    {"\"0012\" Enter", "  12"}, {"\"1 2\" Enter", " 1 2"},
      {"\"9999\" Enter", "9999"}, {"Enter", nullptr},         {"\"0\" Enter", nullptr},
      {"\"00\" Enter", nullptr},  {"CtrlY Enter", nullptr},   {"\"12345\" Enter", "1234"},
  };
  for (const auto& c : cases) {
    DietProgram p;
    p.io.keyboard.Add(c.keys);
    AddFoodToDiet(p.console(), p.diet(), p.program.food, p.program.list);
    if (c.quantity) {
      // A diet line is the four-character quantity followed by the unaltered food record, here
      // record 10, where the bar starts.
      EXPECT_EQ(p.diet().DietList[0], c.quantity + p.program.food.ReadFoodRecord(10)) << c.keys;
    } else {
      EXPECT_TRUE(DietIsEmpty(p.diet())) << c.keys;
    }
    EXPECT_EQ(p.diet().DietModified, c.quantity != nullptr) << c.keys;
    // Whether or not a food was added, the food list and its key bar must be back on the screen.
    EXPECT_EQ(p.console().screen.RowText(1).substr(0, 12), "   FOOD TYPE") << c.keys;
    EXPECT_EQ(p.console().screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD") << c.keys;
  }
}

TEST(AddFoodToDiet, TheLastFreeRowsAskBelowOrAboveTheFoodAndAFullDietAsksNothing) {
  struct Case {
    int lines;
    int foodRow;
    int promptRow;  // 0: nothing asked
  };
  // With n lines the food goes on row n + 2 and the question below it: 18 lines give rows 20 and
  // 21. With 19 the food takes row 21, the last one, so the question moves above it. From 20 lines
  // on the diet is full.
  for (const Case& c : {Case{18, 20, 21}, Case{19, 21, 20}, Case{20, 0, 0}, Case{21, 0, 0}}) {
    DietProgram p;
    p.SetLines(NumberedDietLines(c.lines));
    const auto before = p.diet().DietList;
    p.io.keyboard.Add("\"3\" Enter");
    AddFoodToDiet(p.console(), p.diet(), p.program.food, p.program.list);
    if (c.promptRow == 0) {
      EXPECT_TRUE(p.Showed(23, 30, " \x1A\x1A DIETFILE FULL \x1B\x1B ")) << c.lines;
      EXPECT_EQ(p.Beeps(), 4u) << c.lines;
      // The script is two keys, 3 and Enter, and both are still waiting.
      EXPECT_EQ(p.io.keyboard.Remaining(), 2u) << c.lines << ": no quantity asked";
      EXPECT_EQ(p.diet().DietList, before) << c.lines;
      EXPECT_FALSE(p.diet().DietModified) << c.lines;
      continue;
    }
    const Screen& asked = p.io.display.all.front();  // as the field waits
    EXPECT_EQ(asked.RowText(c.foodRow).substr(17, 9), "FOOD 0010") << c.lines;
    EXPECT_EQ(asked.RowText(c.promptRow).substr(0, 30), " ENTER QUANTITY IN PORTIONS   ")
        << c.lines;
    EXPECT_EQ(p.diet().DietList[c.lines].substr(0, 4), "   3") << c.lines;
    EXPECT_EQ(p.diet().FirstFreeLine, c.lines + 2) << c.lines;
  }
}

TEST(AddFoodToDiet, TheEndMarkerAndTheRowsBelowItAreNoFood) {
  for (int row : {16, 17, 20}) {
    DietProgram p(testing::ReadFixture("nutrdb-15"));
    p.program.list = {1, row, 1};
    p.io.keyboard.Add("\"2\" Enter");
    AddFoodToDiet(p.console(), p.diet(), p.program.food, p.program.list);
    EXPECT_TRUE(DietIsEmpty(p.diet())) << row;
    EXPECT_FALSE(p.diet().DietModified) << row;
    // Both keys left unread and no screen shown mean the call returned before asking for a
    // quantity.
    EXPECT_EQ(p.io.keyboard.Remaining(), 2u) << row;
    EXPECT_TRUE(p.io.display.all.empty()) << row;
  }
}

TEST(AddFoodToDiet, OnAFileShorterThanAPageEveryEnterTakesTheFoodUnderTheBar) {
  // Each food added, flip and help page draws the list again; on 15 foods the bar must
  // still be on OATS (record 10) every time, not slide down onto the end marker.
  TempFolder folder;
  folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15"));
  ProgramRun run;
  // Two foods are added in a row, then the third only after a flip to the diet and back and a
  // visit to the help page.
  RunProgram(run, folder,
             "Enter Enter \"1\" Enter Enter \"2\" Enter F4 F4 F1 Esc Enter \"3\" Enter F4");
  for (int row = 2; row <= 4; ++row)
    EXPECT_EQ(run.screen.RowText(row).substr(17, 17), "OATS (1 CUP, 81G)") << row;
  EXPECT_EQ(run.screen.RowText(4).substr(0, 7), "      3");
  EXPECT_EQ(run.screen.RowText(5), std::string(80, ' '));
}

TEST(RedrawDietScreen, ShowsLinesDownToTheFirstBlankQuantityAndBlanksTheRest) {
  DietProgram p;
  std::vector<std::string> lines = NumberedDietLines(10);
  p.SetLines(lines);
  p.diet().DietName = "ABCDEFGHIJKLMNO";
  RedrawDietScreen(p.console(), p.diet());
  // The heading has room for the first 10 of the name's 15 letters.
  EXPECT_EQ(p.console().screen.RowText(1).substr(55), "DIETFILE NAME: ABCDEFGHIJ");
  EXPECT_EQ(p.console().screen.RowText(11), "      1          LINE 10" + std::string(56, ' '));
  EXPECT_EQ(p.diet().FirstFreeLine, 11);

  // A shorter diet over a longer one; a line with a blank quantity ends the list.
  std::vector<std::string> shorter = NumberedDietLines(3);
  shorter[2].replace(0, 4, "    ");
  shorter.resize(10, std::string(84, ' '));
  shorter[5] = lines[5];
  p.SetLines(shorter);
  RedrawDietScreen(p.console(), p.diet());
  EXPECT_EQ(p.console().screen.RowText(4), "                 LINE 03" + std::string(56, ' '));
  for (int row = 5; row <= 21; ++row)
    EXPECT_EQ(p.console().screen.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(p.diet().TotalsText[0], "    20");
  // The line with the blank quantity is still shown and counts as taken, so the first free line is
  // 4, not 3.
  EXPECT_EQ(p.diet().FirstFreeLine, 4);
}

}  // namespace
}  // namespace nutrimap
