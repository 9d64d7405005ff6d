// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_screen.h"

#include <string>

#include "diet/diet_line.h"
#include "diet/diet_list.h"
#include "ui/console.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// In the order of the function keys, F1 to F10: PRINT is F5, SAVEFIL F6, LOADFIL F7 and NAME F8.
constexpr KeyBarLabels kDietKeyBar = {"HELP   ", "DIR    ", "DELFOOD", "FOODFIL", "PRINT  ",
                                      "SAVEFIL", "LOADFIL", "NAME   ", "NEWDIET", "EXIT  "};

// Quantity in columns 4-7, description from column 18: 80 characters.
std::string DietRowText(const std::string& text) {
  const DietLine line(text);
  return "   " + std::string(line.Quantity()) + std::string(10, ' ') +
         std::string(DescriptionOf(line.Record())) + std::string(7, ' ');
}

}  // namespace

void DrawDietHeading(Console& console, const DietState& diet) {
  std::string name = diet.DietName;
  // Padded to 10 so that a shorter name wipes out the one drawn before; with the 70 characters in
  // front of it the heading fills the row.
  name.resize(10, ' ');
  console.UseHeading();
  console.WriteAt(1, 1,
                  "   QUAN" + std::string(10, ' ') + "FOOD TYPE" + std::string(29, ' ') +
                      "DIETFILE NAME: " + name);
}

void DrawDietKeyBar(Console& console) {
  ClearRow23(console);
  DrawKeyBar(console, kDietKeyBar);
}

// Draws the whole screen and brings the diet's derived fields up to date with its lines:
// DietTotals, TotalsText and FirstFreeLine.
void RedrawDietScreen(Console& console, DietState& diet) {
  DrawDietHeading(console, diet);
  DrawDietKeyBar(console);
  // The totals are added up afresh; without this each redraw would count the lines again.
  diet.DietTotals = {};
  console.UseNormal();
  int row = 2;
  for (int slot = 0; slot < ShownLineCount(diet); ++slot) {
    const std::string& line = diet.DietList[slot];
    console.WriteAt(row++, 1, DietRowText(line));
    AddLineToTotals(diet.DietTotals, line);
  }
  // Blanks the rows left over, so lines shown earlier do not remain: with 3 lines in rows 2 to 4,
  // rows 5 to 21 are cleared.
  for (; row <= 21; ++row) console.WriteAt(row, 1, std::string(80, ' '));
  DrawTotalsLine(console, diet);
  diet.FirstFreeLine = FirstFreeLineOf(diet);
}

void DrawTotalsLine(Console& console, DietState& diet) {
  // Also stores the texts in the diet, so DietTotals must be complete before the call.
  diet.TotalsText = TotalsTextOf(diet.DietTotals);
  const NutrientTexts& t = diet.TotalsText;
  console.UseReverse();
  console.WriteAt(22, 2,
                  " TOTALS   KCAL=" + t[0] + "  FIBRE=" + t[1] + "  CARB=" + t[2] +
                      "  FAT=" + t[3] + "  PROTEIN=" + t[4] + "  ");
}

void ReportEmptyDiet(Console& console) {
  constexpr int kColumn = 27;
  constexpr std::string_view kText = "DIETFILE IS EMPTY";
  ShowFramedMessage(console, 23, kColumn, kText);
  // The closing arrows in the two normal colour numbers added: dark grey on the colour set.
  const ColourScheme& c = console.colours;
  console.screen.SetColours(c.NormalFg + c.NormalBg, c.NormalBg);
  // The 17 characters of the text put the arrows at column 48.
  console.WriteAt(23, kColumn + 4 + static_cast<int>(kText.size()), " \x1B\x1B ");
  // Comes before the key bar, since drawing that clears the message from row 23.
  Alert(console);
  DrawDietKeyBar(console);
  ClearRow23(console);
}

}  // namespace nutrimap
