// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_maintenance.h"

#include <string>

#include "base/key_names.h"
#include "diet/diet_directory.h"
#include "diet/diet_list.h"
#include "diet/diet_screen.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// The listing may use rows 2 to 23, above the prompt on row 24; from row 22 on it covers
// what the DIETFILE screen keeps below its lines.
constexpr int kListingRows = 22;
constexpr int kFirstKeptRow = 22;

void BlankRows(Console& console, int first, int last) {
  console.UseNormal();
  for (int row = first; row <= last; ++row) console.WriteAt(row, 1, std::string(80, ' '));
}

// The marker, a right arrow in column 1 of the line's row, moved from line p to line c.
void DrawMarker(Console& console, int& c, int& p) {
  if (c > 20) c = 20;
  if (c < 1) c = 1;
  console.UseNormal();
  console.WriteAt(p + 1, 1, " ");
  console.screen.NewLine();
  console.WriteAt(c + 1, 1, "\x1A");
  // The hidden cursor rests on the marker while it shows.
  console.screen.RestCursorAt(c + 1, 1);
  p = c;
}

enum class MarkerEnding { None, Abandon, Delete };
struct MarkerKey {
  Key key;
  int step;  // lines the marker moves
  MarkerEnding ending;
};
constexpr MarkerKey kMarkerKeys[] = {
    {Key::Up, -1, MarkerEnding::None},
    {Key::Down, 1, MarkerEnding::None},
    {Key::Esc, 0, MarkerEnding::Abandon},
    {Key::Enter, 0, MarkerEnding::Delete},
};

// The folder as a whole path without a closing separator: "." shows where it is.
std::string FolderName(const std::filesystem::path& folder) {
  std::error_code error;
  std::string name = std::filesystem::absolute(folder, error).lexically_normal().string();
  if (error) return folder.string();
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return name;
}

}  // namespace

NewDietOutcome StartNewDiet(Console& console, DietState& diet) {
  KeepKeyCell(console, 9);
  console.UsePrompt();
  console.WriteAt(23, 26, " START NEW DIETFILE (Y/N) ? ");
  std::string answer = "Y";
  AskYesNo(console, 23, 55, answer);
  if (answer != "Y") {
    ClearRow23(console);
    DrawDietKeyBar(console);
    return NewDietOutcome::Kept;
  }
  console.UseNormal();
  for (int slot = 0; slot < kShownSlots; ++slot) {
    diet.DietList[slot] = BlankDietLine();
    console.WriteAt(slot + 2, 1, std::string(80, ' '));
  }
  diet.DietModified = false;
  return NewDietOutcome::Started;
}

void ShowDietDirectory(Console& console, const std::filesystem::path& folder) {
  // Below the diet lines the listing may cover the totals line and row 23, which the
  // DIETFILE screen does not draw again whole (the totals leave columns 1 and 80): what it
  // covers there is put back afterwards as it was.
  const std::string keptText = console.screen.RowText(kFirstKeptRow) + console.screen.RowText(23);
  const std::string keptAttrs =
      console.screen.RowAttrs(kFirstKeptRow) + console.screen.RowAttrs(23);
  KeepKeyCell(console, 2);
  BlankRows(console, 1, 20);
  console.WriteAt(1, 1, "DIRECTORY OF DIETFILES");
  int row = 2;
  for (const std::string& text :
       DietDirectoryRows(FolderName(folder), ReadDietFolder(folder), kListingRows))
    console.WriteAt(row++, 1, text + std::string(80 - text.size(), ' '));
  console.UsePrompt();
  console.EmptyKeyboard();
  console.WriteAt(24, 26, "  PRESS SPACEBAR TO CONTINUE  ");
  // Function and cursor keys do not continue; any ordinary key does.
  while (console.WaitKey().size() != 1) {
  }
  BlankRows(console, 2, kFirstKeptRow - 1);
  if (row > kFirstKeptRow)
    console.screen.PutTextBlock(kFirstKeptRow, 1, 2, 80, keptText, keptAttrs);
  DrawDietKeyBar(console);
  console.EmptyKeyboard();
  ClearRow24(console);
}

void DeleteDietLine(Console& console, DietState& diet) {
  console.EmptyKeyboard();
  int c = 20;
  int p = 20;
  console.UsePrompt();
  console.WriteAt(23, 2,
                  "  USE \x18 AND \x19 CURSOR KEYS TO SELECT LINE TO BE DELETED  THEN PRESS "
                  "RETURN  ");
  console.screen.NewLine();
  KeepKeyCell(console, 3);
  console.UsePrompt();
  console.WriteAt(24, 24, "  PRESS  Esc  KEY TO ABANDON  ");
  while (c > 1 && diet.DietList[c - 1] == BlankDietLine()) --c;
  DrawMarker(console, c, p);
  for (;;) {
    const KeyOrClick input = console.WaitKeyOrClick();
    MarkerEnding ending = MarkerEnding::None;
    if (input.clickedRow != 0) {
      // A click on a line's row puts the marker on it; a double click there deletes it, as
      // Enter does.
      c = input.clickedRow - 1;
      if (input.doubleClick) ending = MarkerEnding::Delete;
    } else {
      const MarkerKey* action = nullptr;
      for (const MarkerKey& row : kMarkerKeys)
        if (KeyTextOf(row.key) == input.key) action = &row;
      if (action == nullptr) continue;  // other keys are ignored, silently
      c += action->step;
      ending = action->ending;
    }
    if (ending == MarkerEnding::None) {
      DrawMarker(console, c, p);
    } else if (ending == MarkerEnding::Abandon) {
      console.screen.RestCursorAt(0, 0);
      DrawDietKeyBar(console);
      ClearRow23(console);
      ClearRow24(console);
      return;
    } else {
      console.screen.RestCursorAt(0, 0);
      ClearRow23(console);
      DrawDietKeyBar(console);
      // The spare slot 21 moves up into slot 20.
      for (int s = c - 1; s <= 20; ++s) diet.DietList[s] = diet.DietList[s + 1];
      diet.DietList[kSpareSlot] = BlankDietLine();
      diet.DietModified = true;
      ClearRow24(console);
      ClearRow23(console);
      return;
    }
  }
}

}  // namespace nutrimap
