// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_export.h"

#include <gtest/gtest.h>

#include <string>

#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_totals.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::Record;

TEST(DietExport, PutsAFileIntoTheDietAsLoadingDoes) {
  const std::string line = "   1" + Record("FOOD", "10");
  // Six records in a row: a good line, spaces, NULs, a line whose first byte is 01, a good line,
  // and a two-byte stub. Records 1 and 5 come through. Record 4 must be blanked whole, although
  // its other 83 bytes are those of a good line.
  const std::string file =
      line + std::string(84, ' ') + std::string(84, '\0') + "\x01" + line.substr(1) + line + "  ";
  DietState diet;
  // Slot 6 lies just past the file's six records, so the line left here shows that loading also
  // blanks slots the file does not reach.
  diet.DietList[6] = line;
  PutDietFileBytes(diet, file);
  const std::string blank(84, ' ');
  EXPECT_EQ(diet.DietList[0], line);
  for (int slot : {1, 2, 3, 5, 6, 20, 21}) EXPECT_EQ(diet.DietList[slot], blank) << slot;
  EXPECT_EQ(diet.DietList[4], line);
  DietState full;
  std::string many;
  // 22 good records are one more than a load takes: record 21 lands in slot 20, and slot 21 must
  // stay blank.
  for (int i = 0; i < 22; ++i) many += line;
  PutDietFileBytes(full, many);
  EXPECT_EQ(full.DietList[20], line);
  EXPECT_EQ(full.DietList[21], blank);
}

TEST(DietExport, WritesEachShownLineWithItsProductsAndTheTotals) {
  DietState diet;
  diet.DietList[0] = "   2" + Record("APPLE", "52", "2.4", "13.8", ".2", ".3");
  // Typed as a 1, a space and a 2: it reads 1.
  diet.DietList[1] = " 1 2" + Record("BREAD, WHITE", "81", "1.92", "13.7", "1.12", "3.98");
  // The byte 9C must come out as the UTF-8 pound sign, C2 A3. The products are exact: 12 times
  // .125 is 1.5 of fibre.
  diet.DietList[2] = "  12" + Record(
                                  "\x9C"
                                  "1 SWEETS",
                                  "5", ".125", ".5", "0", "0");
  const DietExport out = DietCsv(diet);
  EXPECT_EQ(out.csv,
            "quantity,description,kcal,fibre,carbohydrate,fat,protein,total kcal,total fibre,"
            "total carbohydrate,total fat,total protein\r\n"
            "2,APPLE,52,2.4,13.8,0.2,0.3,104,4.8,27.6,0.4,0.6\r\n"
            "1,\"BREAD, WHITE\",81,1.92,13.7,1.12,3.98,81,1.92,13.7,1.12,3.98\r\n"
            "12,\xC2\xA3"
            "1 SWEETS,5,0.125,0.5,0,0,60,1.5,6,0,0\r\n"
            ",TOTALS,,,,,,245,8.22,47.3,1.52,4.58\r\n");
  EXPECT_EQ(out.lines, 3);
  // Totals are whole thousandths: 104 + 81 + 60 kcal is 245, held as 245'000.
  EXPECT_EQ(out.totals, (LineProducts{245'000, 8'220, 47'300, 1'520, 4'580}));
}

TEST(DietExport, TakesTheLinesTheScreenShowsAndNoOthers) {
  const std::string food = Record("FOOD", "10");
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> slots;  // slot and line; the others blank
    int lines;
    int64_t kcal;  // thousandths
  };
  // The first wholly blank line ends the list. A food without a quantity ends it too, but is still
  // counted as a line, with products of 0.
  const Case cases[] = {
      {"an empty diet", {}, 0, 0},
      {"a line after a blank one", {{0, "   1" + food}, {2, "   1" + food}}, 1, 10'000},
      {"a food with a blank quantity ends the list, itself counted at 0",
       {{0, "   1" + food}, {1, "    " + food}, {2, "   1" + food}},
       2,
       10'000},
      {"a quantity that reads 0", {{0, "   0" + food}, {1, "   1" + food}}, 2, 10'000},
  };
  for (const Case& c : cases) {
    DietState diet;
    for (const auto& [slot, line] : c.slots) diet.DietList[slot] = line;
    const DietExport out = DietCsv(diet);
    EXPECT_EQ(out.lines, c.lines) << c.what;
    EXPECT_EQ(out.totals[0], c.kcal) << c.what;
  }
  // Slot 20 holds a line only after a file of 21 lines was loaded; it is not shown.
  DietState full;
  for (int slot = 0; slot <= 20; ++slot) full.DietList[slot] = "   1" + food;
  // 20 lines of 10 kcal make 200'000 thousandths; counting slot 20 would give 210'000.
  EXPECT_EQ(DietCsv(full).lines, 20);
  EXPECT_EQ(DietCsv(full).totals[0], 200'000);
}

}  // namespace
}  // namespace nutrimap
