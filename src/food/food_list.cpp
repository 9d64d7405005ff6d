// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_list.h"

#include <algorithm>

#include "food/food_file.h"
#include "food/food_record.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

// List row i is screen row i + 1.
void WriteListRow(Console& console, const FoodListView& view, long record, std::string_view text) {
  console.WriteAt(static_cast<int>(record - view.TopRecord) + 2, 1, text);
}

constexpr long kPageRows = 20;

// A row of the page last drawn is written from its records while the file is unchanged;
// any other row is read.
void WriteListRow(Console& console, FoodFile& file, const FoodListView& view, long record) {
  if (view.pageChanges == file.Changes() && record >= view.pageFirst &&
      record < view.pageFirst + kPageRows &&
      view.page.size() == kPageRows * size_t{kRecordLength}) {
    const auto at = static_cast<size_t>(record - view.pageFirst) * size_t{kRecordLength};
    WriteListRow(console, view, record,
                 std::string_view(view.page).substr(at, size_t{kRecordLength}));
    return;
  }
  WriteListRow(console, view, record, file.ReadFoodRecord(record));
}

}  // namespace

void RedrawFoodList(Console& console, FoodFile& file, FoodListView& view) {
  if (view.DrawnTop != view.TopRecord) ForceRedrawFoodList(console, file, view);
}

void ForceRedrawFoodList(Console& console, FoodFile& file, FoodListView& view) {
  // Pull the list back so its last row is at most the marker, keeping the same record
  // under the bar.
  long pulled = 0;
  while (view.TopRecord > file.EndMarkerRecord - 19) {
    --view.TopRecord;
    ++pulled;
  }
  while (view.TopRecord > kLastTopRecord) --view.TopRecord;
  long raised = 0;
  while (view.TopRecord < 1) {
    ++view.TopRecord;
    ++raised;
  }
  // A file shorter than a page cannot be pulled back past record 1: the rows the top is
  // raised back over are taken off the pull-back again, so the bar stays on the record it
  // was on instead of sliding down at every redraw onto the marker and the blank rows.
  // A top set below 1 on purpose (Home, PgUp) keeps its bar row.
  view.HighlightRow += static_cast<int>(pulled - std::min(pulled, raised));
  if (view.HighlightRow > 20) view.HighlightRow = 20;

  console.UseNormal();
  const long highlighted = view.HighlightedRecord();
  // The page in one read: a redraw is what most keys cost.
  view.page = file.ReadFoodRecords(view.TopRecord, kPageRows);
  view.pageFirst = view.TopRecord;
  view.pageChanges = file.Changes();
  for (long r = view.TopRecord; r < view.TopRecord + kPageRows; ++r) {
    if (r == highlighted) console.UseReverse();
    WriteListRow(console, file, view, r);
    if (r == highlighted) console.UseNormal();
  }
  view.DrawnTop = view.TopRecord;
  console.EmptyKeyboard();
}

void ShowRecord(const FoodFile& file, FoodListView& view, long n) {
  if (n < 10) {
    view.TopRecord = 1;
    view.HighlightRow = static_cast<int>(n);
  } else {
    view.TopRecord = n - 9;
    view.HighlightRow = 10;
  }
  while (view.TopRecord > file.EndMarkerRecord - 20) {
    --view.TopRecord;
    ++view.HighlightRow;
  }
  if (view.HighlightRow > 20) view.HighlightRow = 20;
}

void ListHome(Console&, FoodFile&, FoodListView& view) {
  // TopRecord 0 is never drawn: the redraw raises it to 1, and 2500 forces that redraw.
  view.HighlightRow = 1;
  view.TopRecord = 0;
  view.DrawnTop = 2500;
}

void ListEnd(Console&, FoodFile& file, FoodListView& view) {
  long top = file.EndMarkerRecord - 20;
  while (top > kLastTopRecord) --top;
  if (view.HighlightRow != 20) view.DrawnTop = top + 1;
  view.HighlightRow = 20;
  view.TopRecord = top;
}

void ListPageUp(Console&, FoodFile&, FoodListView& view) {
  if (view.TopRecord < 10)
    view.TopRecord = 0;
  else
    view.TopRecord -= 10;
}

void ListPageDown(Console&, FoodFile& file, FoodListView& view) {
  // One short of a full last page: the last food waits below the list for a Down.
  view.TopRecord += 10;
  while (view.TopRecord > file.EndMarkerRecord - 21) --view.TopRecord;
}

void ListUp(Console& console, FoodFile& file, FoodListView& view) {
  console.UseNormal();
  if (view.HighlightedRecord() < file.EndMarkerRecord)
    WriteListRow(console, file, view, view.HighlightedRecord());
  if (view.HighlightRow == 1 && view.TopRecord > 1) {
    // The list moved: the top of the loop draws the page whole, the bar with it.
    --view.TopRecord;
    console.EmptyKeyboard();
    return;
  }
  if (view.HighlightRow > 1) --view.HighlightRow;
  console.UseReverse();
  if (view.HighlightedRecord() < file.EndMarkerRecord)
    WriteListRow(console, file, view, view.HighlightedRecord());
  console.UseNormal();
  // Every Up empties the keyboard, a Down only when it scrolls (ListDown), as the list's steps
  // have always been written. It does not show: the movement keys resume at the top of the
  // food loop, which empties the keyboard after every move (Browse in app/food_screen.cpp),
  // so a held Up and a held Down both step once a pass. Kept unlike on purpose, not a slip.
  console.EmptyKeyboard();
}

void ListToRow(Console& console, FoodFile& file, FoodListView& view, int row) {
  if (row < 1 || row > 20) return;
  console.UseNormal();
  WriteListRow(console, file, view, view.HighlightedRecord());
  view.HighlightRow = row;
  console.UseReverse();
  WriteListRow(console, file, view, view.HighlightedRecord());
  console.UseNormal();
}

void ListDown(Console& console, FoodFile& file, FoodListView& view) {
  console.UseNormal();
  WriteListRow(console, file, view, view.HighlightedRecord());
  if (view.HighlightRow == 20 && view.TopRecord < file.EndMarkerRecord - 20) {
    // The list moved: the top of the loop draws the page whole, the bar with it.
    ++view.TopRecord;
    console.EmptyKeyboard();
    return;
  }
  if (view.HighlightRow < 20) ++view.HighlightRow;
  console.UseReverse();
  WriteListRow(console, file, view, view.HighlightedRecord());
  console.UseNormal();
  // No emptying here, unlike ListUp: see there.
}

}  // namespace nutrimap
