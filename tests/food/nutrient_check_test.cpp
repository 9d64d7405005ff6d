// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The look over a nutrient table beside its foods, read a line at a time: each kind of
// finding the first of the table's (or the food file's) order and the rest counted, however
// the rows lie in memory; a second row of a description; the table's line ends; a table that
// cannot be read at all.
#include "food/nutrient_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "food/food_import.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::Record;
using testing::TempFolder;

std::vector<std::string> Said(const NutrientCheck& check) {
  std::vector<std::string> said;
  for (const NutrientFinding& f : check.findings)
    said.push_back(std::to_string(f.line) + " " + std::to_string(f.record) + " " + f.description +
                   ": " + f.what);
  return said;
}

// n as three digits, so that names sort as numbers.
std::string Three(int n) {
  std::string text = std::to_string(n);
  return std::string(3 - text.size(), '0') + text;
}

TEST(NutrientCheck, ListsTheFirstOfEachKindInTheTablesOrderAndCountsTheRest) {
  // Foods: 30 with a row, 23 descriptions held twice, 21 without a row. Rows: those, 24
  // without a food, 22 lines that cannot be read and 2 second rows, shuffled together.
  std::vector<std::string> records;
  std::vector<std::string> rows;
  for (int n = 0; n < 30; ++n) {
    records.push_back(Record("KEPT " + Three(n)));
    rows.push_back("KEPT " + Three(n) + "\tcsv\t1");
  }
  for (int n = 0; n < 23; ++n) {
    records.push_back(Record("SHARED " + Three(n)));
    records.push_back(Record("SHARED " + Three(n), "1"));
    rows.push_back("SHARED " + Three(n) + "\tcsv\t2");
  }
  for (int n = 0; n < 21; ++n) records.push_back(Record("NO ROW " + Three(n)));
  for (int n = 0; n < 24; ++n) rows.push_back("GONE " + Three(n) + "\tcsv\t3");
  for (int n = 0; n < 22; ++n) rows.push_back("BAD " + Three(n) + "\tcsv\tx" + Three(n));
  std::mt19937 random(11);
  std::shuffle(rows.begin(), rows.end(), random);
  // Second rows come after their first ones.
  rows.push_back("KEPT 003\tcsv\t9");
  rows.push_back("GONE 001\tcsv\t9");
  SortFoodRecords(records);

  // What each kind lists, found from the lines' order: the first 20 and a count.
  struct Kind {
    std::vector<std::string> listed;
    int more = 0;
    void Add(const std::string& said) {
      if (listed.size() < kListedFindings)
        listed.push_back(said);
      else
        ++more;
    }
  };
  Kind unreadable, withoutFood, shared, withoutRow;
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::string line = std::to_string(k + 2);
    const std::string name = rows[k].substr(0, rows[k].find('\t'));
    if (k >= rows.size() - 2)
      unreadable.Add(line + " 0 : a second row for \"" + name + "\"");
    else if (name.starts_with("BAD"))
      unreadable.Add(line + " 0 : iron_mg \"x" + name.substr(4) + "\" is no amount");
    else if (name.starts_with("GONE"))
      withoutFood.Add(line + " 0 " + name + ": no food of this description: the row is ignored");
    else if (name.starts_with("SHARED"))
      shared.Add(line + " " +
                 std::to_string(std::find(records.begin(), records.end(), Record(name)) -
                                records.begin() + 1) +
                 " " + name + ": 2 foods share this description: the row is neither's");
  }
  for (size_t r = 0; r < records.size(); ++r)
    if (records[r].starts_with("NO ROW"))
      withoutRow.Add("0 " + std::to_string(r + 1) + " " + records[r].substr(0, 10) +
                     ": no row in the nutrient table: nothing more is known");
  std::vector<std::string> expected;
  const struct {
    const Kind* kind;
    const char* one;  // the kind's name after a count of one
    const char* many;
  } kinds[] = {{&unreadable, "line that cannot be read", "lines that cannot be read"},
               {&withoutFood, "row without a food", "rows without a food"},
               {&shared, "description two foods share", "descriptions two foods share"},
               {&withoutRow, "food without a row", "foods without a row"}};
  for (const auto& [kind, one, many] : kinds) {
    expected.insert(expected.end(), kind->listed.begin(), kind->listed.end());
    if (kind->more > 0)
      expected.push_back("0 0 : " + std::to_string(kind->more) + " more " +
                         (kind->more == 1 ? one : many));
  }

  struct Ending {
    const char* name;
    const char* end;
    bool lastEnded;
  };
  for (const Ending& ending :
       {Ending{"line feeds", "\n", true}, Ending{"carriage returns and line feeds", "\r\n", true},
        Ending{"the last line without its end", "\n", false}}) {
    SCOPED_TRACE(ending.name);
    TempFolder folder;
    folder.Write("NUTRDB", FoodFileBytes(records));
    std::string table = std::string("description\tsource\tiron_mg") + ending.end;
    for (const std::string& row : rows) table += row + ending.end;
    if (!ending.lastEnded) table.resize(table.size() - std::string(ending.end).size());
    folder.Write("NUTRDB.nutrients", table);
    const NutrientCheck check = CheckNutrientTable((folder.path() / "NUTRDB").string());
    EXPECT_TRUE(check.exists);
    EXPECT_EQ(check.rows, 30 + 23 + 24);
    EXPECT_EQ(Said(check), expected);
  }
}

TEST(NutrientCheck, ATableThatCannotBeReadIsOneFinding) {
  struct Case {
    const char* table;
    const char* said;
  };
  const Case cases[] = {
      {"", "0 0 : cannot be read: is empty: no header line"},
      {"description\tiron_mg\nA\t1\n",
       "0 0 : cannot be read: line 1: the header names no description or no source column"},
      {"description\tsource\tiron_mg\tiron_mg\nA\tcsv\t1\t1\n",
       "0 0 : cannot be read: line 1: two columns iron_mg"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("NUTRDB", FoodFileBytes({Record("A")}));
    folder.Write("NUTRDB.nutrients", c.table);
    const NutrientCheck check = CheckNutrientTable((folder.path() / "NUTRDB").string());
    EXPECT_TRUE(check.exists) << c.said;
    EXPECT_EQ(check.rows, 0) << c.said;
    EXPECT_EQ(Said(check), std::vector<std::string>{c.said});
  }
  TempFolder none;
  none.Write("NUTRDB", FoodFileBytes({Record("A")}));
  const NutrientCheck check = CheckNutrientTable((none.path() / "NUTRDB").string());
  EXPECT_FALSE(check.exists);
  EXPECT_TRUE(check.findings.empty());
}

}  // namespace
}  // namespace nutrimap
