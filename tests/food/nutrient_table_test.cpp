// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The nutrient table beside a food file: what its reader takes and refuses, what its writer
// gives back, the arithmetic on values that may be unknown, and the choice of rows that keeps
// every food from a row of another food of its name while the food file changes.
#include "food/nutrient_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "food/food_import.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::Record;
using testing::TempFolder;

// A name that matches no nutrient makes value() throw, so a misspelled nutrient in a test fails
// there instead of picking some other column.
size_t Index(std::string_view name) {
  return NutrientNamed(name).value();
}

// Builds a row whose nutrients are unknown unless listed: the empty braces leave each value
// without a number. A listed 0 is therefore a known zero, which is not the same as leaving the
// nutrient out.
NutrientRow RowOf(std::string description, std::string source,
                  std::initializer_list<std::pair<std::string_view, double>> values) {
  NutrientRow row{std::move(description), std::move(source), {}};
  for (const auto& [name, value] : values) row.values[Index(name)] = value;
  return row;
}

TEST(Nutrients, EveryNutrientIsNamedByItsNameOrItsColumnInAnyCase) {
  for (size_t n = 0; n < kNutrientCount; ++n) {
    EXPECT_EQ(NutrientNamed(kNutrients[n].key), n);
    EXPECT_EQ(NutrientNamed(kNutrients[n].name), n);
    // The column key has to be the name, an underscore and the unit, as "sodium" and "mg" give
    // "sodium_mg". The two spellings accepted above depend on both being kept in step.
    EXPECT_EQ(std::string(kNutrients[n].key),
              std::string(kNutrients[n].name) + "_" + std::string(kNutrients[n].unit));
  }
  // Spaces and hyphens count as the underscores of the key, and case is ignored.
  EXPECT_EQ(NutrientNamed("Vitamin B12"), Index("vitamin_b12_mcg"));
  EXPECT_EQ(NutrientNamed("VITAMIN-C"), Index("vitamin_c_mg"));
  EXPECT_EQ(NutrientNamed("salt"), std::nullopt);
  // A known name with the wrong unit is refused, not converted: the sodium column is in mg.
  EXPECT_EQ(NutrientNamed("sodium_g"), std::nullopt);
}

// Values are rounded to the fourth decimal and trailing zeros dropped: 0.12345 becomes "0.1235"
// and 100.10 becomes "100.1". An amount below half of the last decimal, such as 0.00004, is
// written "0", which reads back as a known zero.
TEST(NutrientTable, ValuesAreWrittenWithAtMostFourDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{32.15, "32.15"}, {0, "0"},       {2300, "2300"},      {0.0085, "0.0085"},
               {0.00004, "0"},   {1.25, "1.25"}, {0.12345, "0.1235"}, {100.10, "100.1"}};
  for (const auto& c : cases) EXPECT_EQ(NutrientValueText(c.value), c.text) << c.value;
}

TEST(NutrientTable, ARowWrittenReadsBackAsItWas) {
  NutrientRow row = RowOf("BUTTER, W/ SALT (1 PAT, 5G)", "01001",
                          {{"sodium", 32.15}, {"calcium", 1.2}, {"water", 0}});
  row.description += " \x9C";  // a pound sign: UTF-8 in the file, code page 437 in the row
  const std::string text = NutrientTableText({row});
  // The text up to the first line break is the header. Pinning it whole means that adding,
  // renaming or moving a nutrient changes the written format and shows up here.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "description\tsource\tsaturated_fat_g\tmonounsaturated_fat_g\tpolyunsaturated_fat_g\t"
            "cholesterol_mg\tsodium_mg\tsugars_g\tvitamin_a_mcg\tvitamin_c_mg\tvitamin_d_mcg\t"
            "vitamin_e_mg\tvitamin_k_mcg\tthiamin_mg\triboflavin_mg\tniacin_mg\tvitamin_b6_mg\t"
            "folate_mcg\tvitamin_b12_mcg\tpantothenic_acid_mg\tcholine_mg\tcalcium_mg\tiron_mg\t"
            "phosphorus_mg\tmagnesium_mg\tzinc_mg\tselenium_mcg\tcopper_mg\tmanganese_mg\t"
            "potassium_mg\twater_g");
  // The first of the five tabs ends the source cell; the other four close the empty cells of the
  // three fats and cholesterol, which stand before sodium. Unknown nutrients keep their place as
  // empty cells, so later values stay under their own columns.
  EXPECT_NE(text.find("BUTTER, W/ SALT (1 PAT, 5G) \xC2\xA3\t01001\t\t\t\t\t32.15\t"),
            std::string::npos);
  const NutrientTable table = NutrientTable::FromText(text);
  ASSERT_TRUE(table.Unreadable().empty());
  EXPECT_TRUE(table.Problems().empty());
  const NutrientRow* read = table.Find(Record(row.description));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->source, "01001");
  // Compares the unknown values as well as the known ones, so an empty cell that came back as 0
  // would fail.
  EXPECT_EQ(read->values, row.values);
  EXPECT_EQ(table.Value(row.description, Index("sodium")), 32.15);
  EXPECT_EQ(table.Value(row.description, Index("iron")), std::nullopt);  // empty: unknown
  EXPECT_EQ(table.Value(row.description, Index("water")), 0.0);          // 0: known to be none
  // The whole description has to match; the beginning of one finds no row.
  EXPECT_EQ(table.Find("BUTTER"), nullptr);
}

TEST(NutrientTable, AHeaderNamingSomeNutrientsInItsOwnOrderLeavesTheRestUnknown) {
  // The lines end in CR LF, and sodium stands last on purpose: a carriage return left in its cell
  // would make "4" unreadable as an amount.
  const NutrientTable table = NutrientTable::FromText(
      "iron_mg\tdescription\tcolour\tsource\tsodium_mg\r\n"
      "2.5\tLENTILS (1 CUP, 198G)\tbrown\tcsv\t4\r\n");
  EXPECT_TRUE(table.Unreadable().empty());
  ASSERT_EQ(table.Problems().size(), 1u);
  // The unknown column is reported once, against the header, and not again for the row below. Its
  // cell "brown" is passed over and the rest of the row is still read.
  EXPECT_EQ(table.Problems()[0].line, 1);
  EXPECT_EQ(table.Problems()[0].reason, "column \"colour\" is no nutrient");
  EXPECT_EQ(table.Value("LENTILS (1 CUP, 198G)", Index("iron")), 2.5);
  EXPECT_EQ(table.Value("LENTILS (1 CUP, 198G)", Index("sodium")), 4.0);
  EXPECT_EQ(table.Value("LENTILS (1 CUP, 198G)", Index("calcium")), std::nullopt);
}

TEST(NutrientTable, RowsThatCannotBeReadAreSaidAndCountAsMissing) {
  const NutrientTable table = NutrientTable::FromText(
      "description\tsource\tsodium_mg\tiron_mg\n"
      "GOOD\t09003\t1\t2\n"
      "SHORT\tcsv\t1\n"
      "SIGNED\tcsv\t-1\t2\n"
      "WORDS\tcsv\tsome\t2\n"
      "\n"
      "GOOD\tcsv\t5\t5\n"
      "\tcsv\t1\t2\n"
      "EXPONENT\tcsv\t1e3\t2\n"
      "lentils\tcsv\t1\t2\n");
  // Bad rows cost only themselves; the table as a whole stays readable.
  EXPECT_TRUE(table.Unreadable().empty());
  const std::vector<std::pair<long, std::string>> expected = {
      {3, "3 cells where the header names 4"},
      {4, "sodium_mg \"-1\" is no amount"},
      {5, "sodium_mg \"some\" is no amount"},
      {7, "a second row for \"GOOD\""},
      {8, "no description"},
      {9, "sodium_mg \"1e3\" is no amount"},
      {10, "\"lentils\" is no food's description: capitals, digits and the typable signs"}};
  // Stops the test on a wrong count, because the loop below indexes the problems by the expected
  // list.
  ASSERT_EQ(table.Problems().size(), expected.size());
  for (size_t p = 0; p < expected.size(); ++p) {
    EXPECT_EQ(table.Problems()[p].line, expected[p].first);
    EXPECT_EQ(table.Problems()[p].reason, expected[p].second);
  }
  ASSERT_EQ(table.Rows().size(), 1u);
  EXPECT_EQ(table.Value("GOOD", Index("sodium")), 1.0);
}

TEST(NutrientTable, AHeaderWithoutItsKeyColumnsMakesTheWholeTableUnreadable) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "is empty: no header line"},
      {"description\tsodium_mg\nA\t1\n",
       "line 1: the header names no description or no source column"},
      {"description\tsource\tiron_mg\tiron_mg\nA\tcsv\t1\t1\n", "line 1: two columns iron_mg"},
      {"description\tsource\tdescription\n", "line 1: two columns description"},
  };
  for (const auto& c : cases) {
    const NutrientTable table = NutrientTable::FromText(c.text);
    EXPECT_EQ(table.Unreadable(), c.why) << c.text;
    // No rows are kept even where the line under the bad header looks well formed, since its cells
    // cannot be assigned to columns with confidence.
    EXPECT_TRUE(table.Rows().empty());
  }
}

TEST(NutrientTable, AMissingTableExistsNotAndKnowsNothing) {
  TempFolder folder;
  const std::string foods = (folder.path() / "NUTRDB").string();
  EXPECT_EQ(NutrientTablePath(foods), foods + ".nutrients");
  const NutrientTable missing = NutrientTable::ForFoodFile(foods);
  EXPECT_FALSE(missing.Exists());
  // A missing table is not an error, so an empty Unreadable() does not prove that there is a
  // table; Exists() tells the two apart.
  EXPECT_TRUE(missing.Unreadable().empty());
  EXPECT_EQ(missing.Value("ANY", 0), std::nullopt);
  // A folder standing at the table's path counts as existing but unreadable, so it is not mistaken
  // for a table that is missing.
  std::filesystem::create_directory(folder.path() / "NUTRDB.nutrients");
  const NutrientTable folderInstead = NutrientTable::ForFoodFile(foods);
  EXPECT_TRUE(folderInstead.Exists());
  EXPECT_EQ(folderInstead.Unreadable(), "is no plain file");
}

// The path is built from the link's target, so a food file reached by its own name or through a
// link has one table, not two that could drift apart.
TEST(NutrientTable, ATableBelongsToTheFileALinkLeadsTo) {
  TempFolder folder;
  folder.Write("REAL", "");
  std::filesystem::create_symlink("REAL", folder.path() / "LINK");
  EXPECT_EQ(NutrientTablePath((folder.path() / "LINK").string()),
            (folder.path() / "REAL.nutrients").string());
}

TEST(NutrientValues, ScaledAndSummedAUnknownPartMakesTheValueUnknown) {
  NutrientValues apple{};
  apple[Index("sodium")] = 1;
  apple[Index("iron")] = 0.12;
  NutrientValues bread{};
  bread[Index("sodium")] = 450;
  // Each known value is multiplied by the factor: iron 0.12 times 1.25 is 0.15. Calcium was never
  // set and stays unknown instead of becoming 0.
  const NutrientValues portion = Scaled(apple, 1.25);
  EXPECT_DOUBLE_EQ(*portion[Index("sodium")], 1.25);
  EXPECT_DOUBLE_EQ(*portion[Index("iron")], 0.15);
  EXPECT_EQ(portion[Index("calcium")], std::nullopt);

  // Each part is its values and a factor: sodium is 1 times 2 plus 450 times 0.5, which is 227.
  const NutrientValues dish = SumOf({{&apple, 2}, {&bread, 0.5}});
  EXPECT_DOUBLE_EQ(*dish[Index("sodium")], 227);
  EXPECT_EQ(dish[Index("iron")], std::nullopt);  // the bread's iron is not known
  // A null pointer stands for a food without values. It makes the whole sum unknown, even the
  // sodium and iron that the apple has.
  const NutrientValues withUnknownFood = SumOf({{&apple, 1}, {nullptr, 1}});
  EXPECT_FALSE(KnowsAny(withUnknownFood));
  // A sum of no parts is unknown too, not zero.
  EXPECT_FALSE(KnowsAny(SumOf({})));
}

// The plan of a change, as the descriptions of the rows each table step holds.
struct PlanCase {
  const char* name;
  // No table differs from a table with a header and no rows, which is given as the header line
  // alone.
  const char* oldTable;           // "" for none
  RecordsByDescription oldFoods;  // as far as the rows' descriptions go
  RecordsByDescription newFoods;
  std::vector<NutrientRow> rows;  // what the table is to hold
  // The table written before the food file changes. No value means that nothing is written at this
  // step; an empty list means that a table without rows is written.
  std::optional<std::vector<std::string>> before;
  // The table written once the food file has changed, with the same meaning for no value. It takes
  // the rows that an old food of the same name could wrongly have taken earlier.
  std::optional<std::vector<std::string>> after;
};

// Passes a missing table on as no value, so that a step which writes nothing stays distinct from
// one which writes an empty table.
std::optional<std::vector<std::string>> Names(const std::optional<std::string>& table) {
  if (!table) return std::nullopt;
  std::vector<std::string> names;
  const NutrientTable read = NutrientTable::FromText(*table);
  for (const NutrientRow& row : read.Rows()) names.push_back(row.description);
  return names;
}

// Changes of a food file with their tables: the records are named ra, ra2 and rb.
std::vector<PlanCase> PlanCases() {
  // Static because the cases keep bare pointers into this text and into withA; as plain locals
  // both would be gone once the function returns.
  static const std::string header = NutrientHeaderLine();
  const NutrientRow a = RowOf("A", "csv", {{"sodium", 1}});
  // The same description as the row above with another sodium value, for the cases where a row
  // must not reach the old food.
  const NutrientRow a2 = RowOf("A", "csv", {{"sodium", 2}});
  const NutrientRow b = RowOf("B", "recipe", {{"iron", 3}});
  // A row with no known value at all: it is not worth making a table for, yet it is written where
  // a table already exists.
  const NutrientRow unknown = RowOf("B", "recipe", {});
  static const std::string withA = header + NutrientRowLine(a);
  return {
      {"a new file: every row first, nothing after",
       "",
       {},
       {{"A", {"ra"}}, {"B", {"rb"}}},
       {a, b},
       std::vector<std::string>{"A", "B"},
       std::nullopt},
      {"a food added: the old rows and the new one first",
       withA.c_str(),
       {{"A", {"ra"}}},
       {{"A", {"ra"}}, {"B", {"rb"}}},
       {a, b},
       std::vector<std::string>{"A", "B"},
       std::nullopt},
      {"the same name with other values: only after",
       withA.c_str(),
       {{"A", {"ra"}}},
       {{"A", {"ra2"}}},
       {a2},
       std::vector<std::string>{},
       std::vector<std::string>{"A"}},
      {"the same food with another row: only after",
       withA.c_str(),
       {{"A", {"ra"}}},
       {{"A", {"ra"}}},
       {a2},
       std::vector<std::string>{},
       std::vector<std::string>{"A"}},
      {"a food the old file held without a row: only after",
       header.c_str(),
       {{"A", {"ra"}}},
       {{"A", {"ra"}}},
       {a},
       std::nullopt,
       std::vector<std::string>{"A"}},
      {"nothing changes: nothing written",
       withA.c_str(),
       {{"A", {"ra"}}},
       {{"A", {"ra"}}},
       {a},
       std::nullopt,
       std::nullopt},
      {"two new foods of one name: no row for either",
       "",
       {},
       {{"A", {"ra", "ra2"}}, {"B", {"rb"}}},
       {a, b},
       std::vector<std::string>{"B"},
       std::nullopt},
      {"no table and nothing known: no table made",
       "",
       {},
       {{"B", {"rb"}}},
       {unknown},
       std::nullopt,
       std::nullopt},
      {"a table and nothing known: the table says so",
       withA.c_str(),
       {{"A", {"ra"}}},
       {{"B", {"rb"}}},
       {unknown},
       std::vector<std::string>{"B"},
       std::nullopt},
  };
}

// With a food A in the old file and a new row for A with sodium 2, writing the row early would
// give the old A the new values if the change then failed. So the table is emptied first and the
// row follows after. A newly added B has no old food to mislead, and its row can go in before.
TEST(NutrientTableChange, RowsGoInBeforeTheFoodFileOnlyWhereNoOldFoodWouldTakeThem) {
  const std::vector<PlanCase> cases = PlanCases();
  for (const PlanCase& c : cases) {
    // An empty text cannot go through FromText, which would call it unreadable for lack of a
    // header; a default table stands for none.
    const NutrientTable old =
        *c.oldTable == '\0' ? NutrientTable() : NutrientTable::FromText(c.oldTable);
    const TableChange change = PlanTableChange(c.rows, old, c.oldFoods, c.newFoods);
    EXPECT_EQ(Names(change.before), c.before) << c.name;
    EXPECT_EQ(Names(change.after), c.after) << c.name;
  }
}

TEST(NutrientTableChange, AFailedFoodFileChangePutsTheOldTableBack) {
  TempFolder folder;
  const std::string foods = (folder.path() / "NUTRDB").string();
  const std::string oldText = NutrientTableText({RowOf("A", "csv", {{"sodium", 1}})});
  const struct {
    const char* name;
    bool hadTable;
  } cases[] = {{"a table there was", true}, {"no table before", false}};
  for (const auto& c : cases) {
    // Both cases share the folder, and the first ends with its table put back, so it has to be
    // cleared for the case without one.
    std::filesystem::remove(foods + ".nutrients");
    if (c.hadTable) folder.Write("NUTRDB.nutrients", oldText);
    // Read once the case's table is in place or removed, so that it records what there is to put
    // back.
    const NutrientTable old = NutrientTable::ForFoodFile(foods);
    TableChange change;
    change.before = NutrientTableText({RowOf("B", "recipe", {{"iron", 2}})});
    bool sawNewTable = false;
    EXPECT_THROW(ChangeWithNutrientTable(foods, old, change,
                                         [&] {
                                           // Looks at the disk from inside the food file change,
                                           // the only moment at which the new table can be seen
                                           // before it is taken back.
                                           sawNewTable = NutrientTable::ForFoodFile(foods).Find(
                                                             "B") != nullptr;
                                           // Stands for a food file that could not be written. The
                                           // error still has to reach the caller after the table
                                           // is restored.
                                           throw std::runtime_error("disk full");
                                         }),
                 std::runtime_error)
        << c.name;
    // Without this check a change that never wrote the new table would pass as well, since the old
    // one would also be there at the end.
    EXPECT_TRUE(sawNewTable) << c.name << ": the table goes in before the food file";
    // The old table has to come back byte for byte; where there was none, the new file has to go,
    // not stay behind empty.
    if (c.hadTable)
      EXPECT_EQ(folder.Read("NUTRDB.nutrients"), oldText) << c.name;
    else
      EXPECT_FALSE(std::filesystem::exists(foods + ".nutrients")) << c.name;
  }
}

TEST(NutrientTableChange, TheTableIsWrittenBeforeAndAfterTheFoodFileAsPlanned) {
  TempFolder folder;
  const std::string foods = (folder.path() / "NUTRDB").string();
  TableChange change;
  // A table of no rows is the header line alone, as the comparison with the text seen during the
  // change shows.
  change.before = NutrientTableText({});
  change.after = NutrientTableText({RowOf("A", "csv", {{"sodium", 2}})});
  std::string during;
  // The callback changes no food file; it only notes what the table holds at the moment the change
  // would run.
  ChangeWithNutrientTable(foods, NutrientTable(), change,
                          [&] { during = folder.Read("NUTRDB.nutrients"); });
  EXPECT_EQ(during, NutrientHeaderLine());
  EXPECT_EQ(NutrientTable::ForFoodFile(foods).Value("A", Index("sodium")), 2.0);
}

// Rows too many to hold take the same tables, before and after the food file changes, as the
// rows planned in memory.
TEST(NutrientTableChange, RowsHandedOnOneAtATimeTakeTheTablesPlanned) {
  // The planning test can use the bare names as records, but here they go into food files, so each
  // becomes a real record. The two for A share a description and differ in content, so one cannot
  // pass for the other.
  const std::map<std::string, std::string> records = {
      {"ra", Record("A", "1")}, {"ra2", Record("A", "2")}, {"rb", Record("B", "3")}};
  const auto withRecords = [&records](const RecordsByDescription& foods) {
    RecordsByDescription real;
    for (const auto& [key, named] : foods)
      for (const std::string& name : named) real[key].push_back(records.at(name));
    return real;
  };
  // Joins the records in the order of their descriptions, or backwards to make a food file that is
  // out of order.
  const auto fileOf = [](const RecordsByDescription& foods, bool reversed) {
    std::vector<std::string> all;
    for (const auto& [key, held] : foods) all.insert(all.end(), held.begin(), held.end());
    if (reversed) std::reverse(all.begin(), all.end());
    return FoodFileBytes(all);
  };
  // Taken by value, because the foods are replaced by real records and the reversed pass adds one
  // more.
  for (PlanCase c : PlanCases()) {
    c.oldFoods = withRecords(c.oldFoods);
    c.newFoods = withRecords(c.newFoods);
    // Each row goes with its one food; two foods of one name are their caller's to leave out.
    if (std::any_of(c.newFoods.begin(), c.newFoods.end(),
                    [](const auto& foods) { return foods.second.size() > 1; }))
      continue;
    // An old file out of order cannot be read in step: its rows wait for the food file.
    for (const bool reversed : {false, true}) {
      // With no old food file there is nothing to put out of order.
      if (reversed && c.oldFoods.empty()) continue;
      // A single record reads the same backwards, so a second is needed. The ordered pass comes
      // first and never sees it.
      if (reversed) c.oldFoods["0"] = {Record("0", "4")};  // first, so last once reversed
      const std::string name = std::string(c.name) + (reversed ? ", old file out of order" : "");
      TempFolder folder;
      const std::string foods = (folder.path() / "NUTRDB").string();
      if (!c.oldFoods.empty()) folder.Write("NUTRDB", fileOf(c.oldFoods, reversed));
      if (*c.oldTable != '\0') folder.Write("NUTRDB.nutrients", c.oldTable);
      const NutrientTable old = NutrientTable::ForFoodFile(foods);
      const TableChange change = PlanTableChange(c.rows, old, c.oldFoods, c.newFoods);
      // Gives no value where the file is missing, so that a table not made and a table without
      // rows compare as different.
      const auto tableNow = [&]() -> std::optional<std::string> {
        if (!std::filesystem::exists(foods + ".nutrients")) return std::nullopt;
        return folder.Read("NUTRDB.nutrients");
      };
      const std::optional<std::string> oldTable = tableNow();
      std::optional<std::string> during;
      // Hands each row on with the record of its food in the new file. Taking the first is enough,
      // since cases with two foods of one name were passed over above. Each call starts again from
      // the first row.
      const NutrientRowsWithFoods rows = [&](const auto& each) {
        for (const NutrientRow& row : c.rows) each(row, c.newFoods.at(row.description).front());
      };
      ASSERT_TRUE(ChangeWithNutrientRows(
          foods, rows, [] { return true; },
          [&] {
            // The table is noted first, then the new food file is really written, so that the step
            // after it meets the changed foods.
            during = tableNow();
            folder.Write("NUTRDB", fileOf(c.newFoods, false));
          }))
          << name;
      // A step that writes nothing leaves the old table standing, so that is what should be seen
      // during the change.
      const std::optional<std::string> planned = change.before ? change.before : oldTable;
      if (reversed) {
        // No row stands before the food file: the old table is left or emptied.
        EXPECT_TRUE(during == oldTable || Names(during) == std::vector<std::string>{}) << name;
      } else {
        EXPECT_EQ(during, planned) << name;
      }
      // The end result is the same for both orders of the old file. When a food is added, the plan
      // writes A and B before and nothing after; with the old file out of order both rows come
      // late, yet the final table has to equal the planned one.
      EXPECT_EQ(tableNow(), change.after ? change.after : planned) << name;
    }
  }
}

// A table write refused leaves both files alone; a food file change that fails puts the old
// table back, a row at a time as well.
TEST(NutrientTableChange, RowsHandedOnOneAtATimeWriteNothingRefusedAndPutTheTableBack) {
  const NutrientRow a = RowOf("A", "csv", {{"sodium", 1}});
  const NutrientRow b = RowOf("B", "recipe", {{"iron", 2}});
  const std::string record = Record("B");
  // Hands on the row for B alone; the old table holds A, so the two tables cannot be confused.
  const NutrientRowsWithFoods rows = [&](const auto& each) { each(b, record); };
  const std::string oldText = NutrientTableText({a});
  for (const bool hadTable : {true, false}) {
    TempFolder folder;
    const std::string foods = (folder.path() / "NUTRDB").string();
    // The old food file has no B, so the new row is free to go in before the change, which the
    // second half relies on.
    folder.Write("NUTRDB", FoodFileBytes({Record("A")}));
    if (hadTable) folder.Write("NUTRDB.nutrients", oldText);
    const auto tableNow = [&]() -> std::optional<std::string> {
      if (!std::filesystem::exists(foods + ".nutrients")) return std::nullopt;
      return folder.Read("NUTRDB.nutrients");
    };
    const std::optional<std::string> before = tableNow();
    bool changed = false;
    // The third argument answers whether to go ahead. On false the call returns false instead of
    // throwing, and neither the food file callback nor a table write takes place.
    EXPECT_FALSE(ChangeWithNutrientRows(
        foods, rows, [] { return false; }, [&] { changed = true; }));
    EXPECT_FALSE(changed);
    EXPECT_EQ(tableNow(), before);
    bool sawNewRow = false;
    // Runs in the same folder, which the refusal must have left as it was; the value noted before
    // still serves for comparison.
    EXPECT_THROW(ChangeWithNutrientRows(
                     foods, rows, [] { return true; },
                     [&] {
                       sawNewRow = NutrientTable::ForFoodFile(foods).Find("B") != nullptr;
                       throw std::runtime_error("disk full");
                     }),
                 std::runtime_error);
    EXPECT_TRUE(sawNewRow) << "the table goes in before the food file";
    // Covers both starts: the old text is back, or there is again no table file.
    EXPECT_EQ(tableNow(), before) << hadTable;
  }
}

}  // namespace
}  // namespace nutrimap
