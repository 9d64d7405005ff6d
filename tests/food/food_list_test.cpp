// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_list.h"

#include <gtest/gtest.h>

#include <map>

#include "food/food_file.h"
#include "program_run.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

using testing::NumberedFoodFile;
using testing::TempFolder;

// A food file of a given size, a console and a list view, driven as the FOODFILE loop
// drives them: the key's handler, then the redraw at the top of the loop.
class ListDriver {
 public:
  explicit ListDriver(int foods) {
    folder_.Write("NUTRDB", NumberedFoodFile(foods));
    file.Open((folder_.path() / "NUTRDB").string());
  }

  void Press(const std::string& key) {
    static const std::map<std::string, ListMove> keys = {
        {"Home", ListHome},     {"End", ListEnd}, {"PgUp", ListPageUp},
        {"PgDn", ListPageDown}, {"Up", ListUp},   {"Down", ListDown},
    };
    keys.at(key)(console, file, view);
    RedrawFoodList(console, file, view);
  }

  // Writes a record of the file on disk behind the FoodFile's back, as only a read sees.
  void OverwriteOnDisk(long record, const std::string& text) const {
    folder_.WriteRecord("NUTRDB", record, text);
  }

  testing::ScriptedPlatform io;
  Console console{io.platform};
  FoodFile file;
  FoodListView view;

 private:
  TempFolder folder_;
};

struct MoveCase {
  int foods;
  long top;  // the view before the key, already drawn
  int row;
  const char* key;
  long wantTop;
  int wantRow;
};

TEST(FoodListMovement, KeysMoveTheViewAtTheStartMiddleAndEnd) {
  const MoveCase cases[] = {
      // 2,500 foods: the list reaches records 1 to 2499 only.
      {2500, 1, 10, "Down", 1, 11},
      {2500, 1, 10, "Up", 1, 9},
      {2500, 1, 1, "Up", 1, 1},
      {2500, 1, 10, "PgDn", 11, 10},
      {2500, 5, 10, "PgUp", 1, 10},
      {2500, 1, 10, "Home", 1, 1},
      {2500, 1, 10, "End", 2480, 20},
      {2500, 1000, 10, "PgUp", 990, 10},
      {2500, 1000, 10, "PgDn", 1010, 10},
      {2500, 1000, 20, "Down", 1001, 20},
      {2500, 1000, 1, "Up", 999, 1},
      {2500, 2480, 20, "Down", 2480, 20},
      {2500, 2475, 10, "PgDn", 2480, 10},
      {2500, 2480, 20, "End", 2480, 20},
      // 40 foods: PgDn stops one short, Down then scrolls the last food into view.
      {40, 15, 20, "PgDn", 20, 20},
      {40, 20, 20, "Down", 21, 20},
      {40, 21, 20, "Down", 21, 20},
      {40, 21, 1, "Home", 1, 1},
      {40, 1, 5, "End", 21, 20},
      // 15 foods: Down walks on over the marker and the blank rows below it. A full
      // redraw keeps the bar where the key put it: Home is record 1 on row 1 here too.
      {15, 1, 14, "Down", 1, 15},
      {15, 1, 15, "Down", 1, 16},
      {15, 1, 20, "Down", 1, 20},
      {15, 1, 14, "Home", 1, 1},
      {15, 1, 14, "PgDn", 1, 14},
      {15, 1, 14, "PgUp", 1, 14},
      {15, 1, 14, "End", 1, 20},
      {15, 1, 1, "Up", 1, 1},
  };
  for (const MoveCase& c : cases) {
    ListDriver d(c.foods);
    d.view = {c.top, c.row, c.top};  // as the list stands after its last full draw
    d.Press(c.key);
    EXPECT_EQ(d.view.TopRecord, c.wantTop)
        << c.key << " on " << c.foods << " foods from (" << c.top << ", " << c.row << ")";
    EXPECT_EQ(d.view.HighlightRow, c.wantRow)
        << c.key << " on " << c.foods << " foods from (" << c.top << ", " << c.row << ")";
    EXPECT_EQ(d.view.DrawnTop, d.view.TopRecord);
  }
}

TEST(FoodListDrawing, RedrawsOfAFileShorterThanAPageKeepTheBarOnItsRecord) {
  // 15 foods: the list cannot be pulled back past record 1, so no redraw may move the bar,
  // however often the screen is drawn again (a flip, a help page, a food added).
  ListDriver d(15);
  for (int redraw = 1; redraw <= 3; ++redraw) {
    ForceRedrawFoodList(d.console, d.file, d.view);
    EXPECT_EQ(d.view.TopRecord, 1) << "redraw " << redraw;
    EXPECT_EQ(d.view.HighlightRow, 10) << "redraw " << redraw;
    EXPECT_EQ(d.console.screen.RowAttrs(11), std::string(80, '\x71')) << "redraw " << redraw;
  }
  EXPECT_EQ(d.console.screen.RowText(17).substr(29, 22), " END OF THE FOOD DATA ");
  EXPECT_EQ(d.console.screen.RowText(18), std::string(80, '\0'));
  // A bar below the page's end stays below it too: the pull-back is no reason to move it.
  d.view.HighlightRow = 18;
  ForceRedrawFoodList(d.console, d.file, d.view);
  EXPECT_EQ(d.view.HighlightRow, 18);
}

TEST(FoodListDrawing, TheBarIsReverseAcrossTheRowAndMovingItRewritesTwoRows) {
  ListDriver d(100);
  ForceRedrawFoodList(d.console, d.file, d.view);
  const std::string normal(80, '\x17'), reverse(80, '\x71');
  EXPECT_EQ(d.console.screen.RowAttrs(11), reverse);  // list row 10
  EXPECT_EQ(d.console.screen.RowText(11).substr(0, 9), "FOOD 0010");

  // A mark on an unrelated row shows that moving within the page leaves it alone.
  d.console.screen.PutTextBlock(5, 1, 1, 1, "#", "\x17");
  d.Press("Down");
  EXPECT_EQ(d.console.screen.RowAttrs(11), normal);
  EXPECT_EQ(d.console.screen.RowAttrs(12), reverse);
  EXPECT_EQ(d.console.screen.At(5, 1).ch, '#');

  d.Press("PgDn");  // scrolls: the whole list is drawn again
  EXPECT_EQ(d.console.screen.At(5, 1).ch, 'F');
  EXPECT_EQ(d.console.screen.RowText(12).substr(0, 9), "FOOD 0021");
  EXPECT_EQ(d.console.screen.RowAttrs(12), reverse);
}

// The rows the bar leaves and reaches inside the page come from the records the page was
// drawn from, not from the file again; once the program changed the file, they are read.
TEST(FoodListDrawing, TheBarMovesOverThePageAsReadUntilTheFileChanges) {
  ListDriver d(100);
  ForceRedrawFoodList(d.console, d.file, d.view);
  d.OverwriteOnDisk(11, "ON DISK ONLY");
  d.Press("Down");  // records 10 and 11, rows 11 and 12
  EXPECT_EQ(d.console.screen.RowText(12).substr(0, 9), "FOOD 0011");
  d.OverwriteOnDisk(13, "WRITTEN");
  // The program's own change: a food after the last, which leaves the page's records where
  // they were.
  d.file.InsertFoodRecord(testing::Record("ZZ AFTER THE LAST"));
  d.Press("Down");  // records 11 and 12
  d.Press("Down");  // records 12 and 13
  EXPECT_EQ(d.console.screen.RowText(12).substr(0, 12), "ON DISK ONLY");
  EXPECT_EQ(d.console.screen.RowText(14).substr(0, 7), "WRITTEN");
  EXPECT_EQ(d.console.screen.RowAttrs(14), std::string(80, '\x71'));
}

TEST(FoodListDrawing, EndTwiceDrawsOnlyOnce) {
  ListDriver d(100);
  ForceRedrawFoodList(d.console, d.file, d.view);
  d.Press("End");
  d.console.screen.PutTextBlock(5, 1, 1, 1, "#", "\x17");
  d.Press("End");
  EXPECT_EQ(d.console.screen.At(5, 1).ch, '#');
  EXPECT_EQ(d.console.screen.RowText(21).substr(0, 9), "FOOD 0100");
}

struct ShowCase {
  int foods;
  long record;
  long wantTop;
  int wantRow;
};

TEST(FoodListShowRecord, BringsTheRecordUnderTheBar) {
  const ShowCase cases[] = {
      {500, 5, 1, 5},      {500, 300, 291, 10}, {500, 500, 481, 20},
      {500, 495, 481, 15}, {500, 10, 1, 10},
  };
  for (const ShowCase& c : cases) {
    ListDriver d(c.foods);
    ShowRecord(d.file, d.view, c.record);
    ForceRedrawFoodList(d.console, d.file, d.view);
    EXPECT_EQ(d.view.TopRecord, c.wantTop) << "record " << c.record;
    EXPECT_EQ(d.view.HighlightRow, c.wantRow) << "record " << c.record;
    EXPECT_EQ(d.view.HighlightedRecord(), c.record);
  }
}

}  // namespace
}  // namespace nutrimap
