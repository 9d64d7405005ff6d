// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/food_record.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::TempFolder;

// The value texts of the one food a CSV line makes.
std::vector<std::string> ColumnsOf(const std::string& csv) {
  const FoodImport foods = ImportFoods(csv);
  // The streamed text is evaluated only when the check fails, so problem is read only when there
  // is one.
  EXPECT_FALSE(foods.problem) << csv << ": line " << foods.problem->line << ": "
                              << foods.problem->reason;
  EXPECT_EQ(foods.records.size(), 1u) << csv;
  std::vector<std::string> columns;
  // Returns no columns instead of reading a record that may not exist; the caller's comparison
  // then fails as well.
  if (foods.records.size() != 1) return columns;
  for (FoodColumn column : kFoodColumns) columns.emplace_back(FieldOf(foods.records[0], column));
  return columns;
}

// An input the import must refuse. The line is the one its faulty row begins on, counted from 1,
// or the last line read where the input holds no food.
struct BadInput {
  const char* what;
  std::string csv;
  int line;
  const char* reason;  // a piece of the reason
};

// The import taken a piece at a time: every way of cutting the text (a byte order mark, a
// quoted comma or line break, CRLF, a character cut in two) gives what the whole text
// gives.
TEST(FoodImport, TextFedInPiecesGivesWhatTheWholeTextGives) {
  // The checks below refer to these texts by index: 0 is read for its foods, 2 to 5 for their
  // problems. The literal is split after the byte order mark because a hex escape takes in every
  // hex digit that follows, and the d of description is one.
  const std::string texts[] = {
      "\xEF\xBB\xBF"
      "description,kcal,fibre,carbohydrate,fat,protein\r\n"
      "\"PIE, APPLE\",237,1.6,34,11,1.9\r\n\r\nTEA \xC2\xA3 2,38,0,4.1,1.4,2\r\n"
      "\"TWO, LINES\",1,2,3,4,5\r\nAPPLE,52,2.4,13.8,0.2,0.3",
      "BREAD,69,1.9,11.6,0.9,3.6\nAPPLE,52,2.4,13.8,0.2,0.3\r",
      "OK,1,1,1,1,1\n\n\"C\nD,E\",1\nX\n",               // a missing field on line 3
      "OK,1,1,1,1,1\nCAF\xE9,1,0,0,0,0\n",               // not UTF-8 on line 2
      "OK,1,1,1,1,1\n\"OPEN,1,1,1,1,1\nOK,1,1,1,1,1\n",  // a quote never closed from line 2
      "\n\n  \n",                                        // no food, on line 3
  };
  for (const std::string& text : texts) {
    const FoodImport whole = ImportFoods(text);
    // Pieces of one byte cut at every possible place, so they split the byte order mark, the
    // two-byte pound sign and each CRLF. The larger sizes move the cuts to other places in the
    // text.
    for (size_t size = 1; size <= 7; ++size) {
      FoodImporter importer;
      for (size_t at = 0; at < text.size(); at += size)
        importer.Feed(std::string_view(text).substr(at, size));
      // Some texts end without a line break or on a lone CR, so their last row is complete only
      // once the importer knows that nothing follows. An unclosed quote and an input without food
      // also show only at the end.
      importer.Finish();
      std::vector<std::string> records;
      // The visitor receives views, so each record is copied into a string of its own to be
      // compared later.
      importer.VisitSorted([&records](std::string_view r) { records.emplace_back(r); });
      // Holds for the refused texts too: the whole text then gives no records, and neither may the
      // pieces, although good rows came before the bad one.
      EXPECT_EQ(records, whole.records) << size << ": " << text;
      // An ASSERT, because the lines below read the problem on both sides.
      ASSERT_EQ(importer.Problem().has_value(), whole.problem.has_value()) << size << ": " << text;
      if (whole.problem) {
        EXPECT_EQ(importer.Problem()->line, whole.problem->line) << size << ": " << text;
        EXPECT_EQ(importer.Problem()->reason, whole.problem->reason) << size << ": " << text;
      }
    }
  }
  const FoodImport first = ImportFoods(texts[0]);
  // The header and the blank line give no food, which leaves four. They come out sorted, so APPLE
  // is first although its row is the last.
  ASSERT_EQ(first.records.size(), 4u);
  EXPECT_EQ(first.records[0].substr(0, 12), "APPLE       ");
  EXPECT_EQ(first.records[1].substr(0, 12), "PIE, APPLE  ");
  // The pound sign is two bytes in the input and one in the record, so the record keeps its length
  // in bytes.
  EXPECT_EQ(first.records[2].substr(0, 8), "TEA \x9C 2 ");
  // text is the index into texts above; the line and reason are fixed here, since the loop before
  // only shows that whole and pieces agree.
  const struct {
    size_t text;
    int line;
    const char* reason;
  } problems[] = {{2, 3, "missing field"},
                  {3, 2, "not UTF-8 text (byte 0xE9)"},
                  {4, 2, "a quoted field is not closed"},
                  {5, 3, "no food in the input"}};
  for (const auto& c : problems) {
    const FoodImport foods = ImportFoods(texts[c.text]);
    ASSERT_TRUE(foods.problem) << c.text;
    EXPECT_EQ(foods.problem->line, c.line) << c.text;
    EXPECT_NE(foods.problem->reason.find(c.reason), std::string::npos) << foods.problem->reason;
  }
}

TEST(FoodImport, RefusesTheFirstLineItCannotTakeAndSaysWhichAndWhy) {
  const BadInput cases[] = {
      {"five fields", "APPLE,52,2.4,13.8,0.2\n", 1, "missing field: 5 of the 6"},
      {"seven fields", "APPLE,52,2.4,13.8,0.2,0.3,9\n", 1, "extra field: 7 fields"},
      {"one field", "APPLE\n", 1, "missing field: 1 of the 6"},
      {"empty description", ",52,2.4,13.8,0.2,0.3\n", 1, "the description is empty"},
      {"spaces only", "   ,52,2.4,13.8,0.2,0.3\n", 1, "the description is empty"},
      {"all fields empty", ",,,,,\n", 1, "the description is empty"},
      {"57 characters", std::string(57, 'A') + ",1,1,1,1,1\n", 1, "has 57 characters"},
      {"question mark", "APPLE?,52,2.4,13.8,0.2,0.3\n", 1, "holds '?'"},
      // Named as written, not as the capital the description would be stored as.
      {"accented letter, upper-cased to one no one types", "caf\xC3\xA9,1,0,0,0,0\n", 1,
       "holds '\xC3\xA9', which"},
      {"character the code page lacks", "EURO \xE2\x82\xAC,1,0,0,0,0\n", 1,
       "holds '\xE2\x82\xAC', which"},
      {"C1 control character", "A\xC2\x85Z,1,0,0,0,0\n", 1, "control character (code 133)"},
      {"Latin-1, not UTF-8", "OK,1,1,1,1,1\n\nCAF\xE9,1,0,0,0,0\n", 3,
       "not UTF-8 text (byte 0xE9)"},
      {"UTF-8 cut at the end", "CAF\xC3", 1, "not UTF-8 text (byte 0xC3)"},
      {"overlong UTF-8", "A\xC0\xAF,1,1,1,1,1\n", 1, "not UTF-8 text (byte 0xC0)"},
      {"UTF-16 surrogate", "A\xED\xA0\x80,1,1,1,1,1\n", 1, "not UTF-8 text (byte 0xED)"},
      {"not UTF-8 in a value", "A,1\xFF,1,1,1,1\n", 1, "not UTF-8 text (byte 0xFF)"},
      {"line break inside quotes", "\"APPLE\nPIE\",1,1,1,1,1\n", 1, "control character (code 10)"},
      {"tab", "APPLE\tPIE,1,1,1,1,1\n", 1, "control character (code 9)"},
      {"word for a number", "APPLE,fifty,2.4,13.8,0.2,0.3\n", 1, "kcal \"fifty\" is not a decimal"},
      {"negative", "APPLE,52,-2.4,13.8,0.2,0.3\n", 1, "fibre \"-2.4\" is not a decimal"},
      {"exponent", "APPLE,52,2.4,1e3,0.2,0.3\n", 1, "carbohydrate \"1e3\" is not a decimal"},
      {"two points", "APPLE,52,2.4,13.8,0.2.1,0.3\n", 1, "fat \"0.2.1\" is not a decimal"},
      {"point alone", "APPLE,52,2.4,13.8,0.2,.\n", 1, "protein \".\" is not a decimal"},
      {"empty value", "APPLE,,2.4,13.8,0.2,0.3\n", 1, "kcal is empty"},
      {"kcal over 999", "APPLE,1000,2.4,13.8,0.2,0.3\n", 1,
       "kcal 1000 does not fit its column (999"},
      {"kcal rounding up past 999", "APPLE,999.5,2.4,13.8,0.2,0.3\n", 1, "kcal 999.5 does not fit"},
      {"grams over 9999", "APPLE,52,10000,13.8,0.2,0.3\n", 1,
       "fibre 10000 does not fit its column (9999"},
      {"no food", "", 1, "no food in the input"},
      {"blank lines only", "\n\r\n  \n", 3, "no food in the input"},
      {"header only", "description,kcal,fibre,carbohydrate,fat,protein\n", 1, "no food"},
      {"quote never closed", "OK,1,1,1,1,1\n\"APPLE,52,2.4,13.8,0.2,0.3\n", 2, "not closed"},
      {"text after a closing quote", "\"APPLE\" PIE,52,2.4,13.8,0.2,0.3\n", 1,
       "after the closing quote"},
      {"quote inside a plain field", "12\" PIZZA,52,2.4,13.8,0.2,0.3\n", 1,
       "a quote inside a field"},
      // Line numbers count the lines of the file: blank ones, and those inside quotes.
      {"after blank lines", "OK,1,1,1,1,1\n\n\nBAD,1,1,1,1\n", 4, "missing field"},
      {"row after a quoted line break", "\"A, B\",1,1,1,1,1\n\"C\nD,E\",1\nX\n", 2,
       "missing field"},
      {"CRLF lines", "OK,1,1,1,1,1\r\nOK,1,1,1,1,1\r\nBAD,x,1,1,1,1\r\n", 3, "kcal \"x\""},
      // Only the first row can be a header; later it is a food like any other.
      {"header twice", "description,kcal,fibre,carb,fat,protein\nDESCRIPTION,kcal,f,c,f,p\n", 2,
       "kcal \"kcal\" is not a decimal"},
  };
  for (const BadInput& c : cases) {
    const FoodImport foods = ImportFoods(c.csv);
    // An ASSERT, as the checks below read the line and the reason from the problem.
    ASSERT_TRUE(foods.problem) << c.what;
    EXPECT_EQ(foods.problem->line, c.line) << c.what;
    EXPECT_NE(foods.problem->reason.find(c.reason), std::string::npos)
        << c.what << ": " << foods.problem->reason;
    // One bad line refuses the whole input: the cases that begin with good OK rows give no records
    // either.
    EXPECT_TRUE(foods.records.empty()) << c.what;
  }
}

// A text and what it parses to. lines runs parallel to rows and holds the line each row begins on,
// which differs from the row's number after blank lines or a line break inside quotes.
struct CsvCase {
  const char* what;
  std::string text;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> lines;
};

TEST(FoodImport, ReadsCsvAsRfc4180WritesIt) {
  const CsvCase cases[] = {
      {"LF", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"CRLF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"no line break at the end", "a,b", {{"a", "b"}}, {1}},
      {"empty last field", "a,\n", {{"a", ""}}, {1}},
      {"comma in quotes", "\"x, y\",z\n", {{"x, y", "z"}}, {1}},
      {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}, {1}},
      {"line break in quotes", "\"one\ntwo\",z\nnext\n", {{"one\ntwo", "z"}, {"next"}}, {1, 3}},
      {"CRLF kept inside quotes", "\"a\r\nb\"\r\n", {{"a\r\nb"}}, {1}},
      {"empty quoted field is a row", "\"\"\n", {{""}}, {1}},
      {"blank and space-only lines give no row", "\n  \na\n\t\n", {{"a"}}, {3}},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "a,b\n",
       {{"a", "b"}},
       {1}},
      {"spaces kept in plain fields", " a , b \n", {{" a ", " b "}}, {1}},
  };
  for (const CsvCase& c : cases) {
    const CsvParse parsed = ParseCsv(c.text);
    ASSERT_FALSE(parsed.problem) << c.what << ": " << parsed.problem->reason;
    // The loop reads the parsed rows by the expected indexes, so a differing count has to leave
    // the test here.
    ASSERT_EQ(parsed.rows.size(), c.rows.size()) << c.what;
    for (size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(parsed.rows[r].fields, c.rows[r]) << c.what << " row " << r;
      EXPECT_EQ(parsed.rows[r].line, c.lines[r]) << c.what << " row " << r;
    }
  }
}

TEST(FoodImport, DescriptionsAreTrimmedUpperCasedAndMayHoldQuotedCommas) {
  const FoodImport foods = ImportFoods(
      "  apple pie  ,1,1,1,1,1\n"
      "\"bread, whole-wheat\",1,1,1,1,1\n"
      "\"\xC2\xA3"
      "1 cake\",1,1,1,1,1\n");
  ASSERT_FALSE(foods.problem) << foods.problem->reason;
  ASSERT_EQ(foods.records.size(), 3u);
  // A description fills its 56 characters with spaces: 9 and 47 here, 18 and 38 below, and 7 and
  // 49 for the cake, whose pound sign counts as one.
  EXPECT_EQ(DescriptionOf(foods.records[0]), "APPLE PIE" + std::string(47, ' '));
  EXPECT_EQ(DescriptionOf(foods.records[1]), "BREAD, WHOLE-WHEAT" + std::string(38, ' '));
  // A typed pound sign is code 156 of code page 437, which a user can type.
  EXPECT_EQ(DescriptionOf(foods.records[2]),
            "\x9C"
            "1 CAKE" +
                std::string(49, ' '));
}

TEST(FoodImport, SkipsAHeaderWhoseFirstFieldStartsWithDescription) {
  // The first field is matched by its beginning, whatever its case, its quotes or the spaces
  // before it. The number of fields does not matter for a header, and blank lines may come before
  // it.
  for (const char* header :
       {"description,kcal,fibre,carbohydrate,fat,protein\n", "DESCRIPTION,KCAL\n",
        "  Description of the food,a,b\n", "\"Description\",x,y,z,w,v\n", "\n\ndescription\n"}) {
    // A header taken for a food would be refused for its missing fields or its words in place of
    // numbers, so one clean record shows that it was skipped.
    const FoodImport foods = ImportFoods(std::string(header) + "APPLE,52,2.4,13.8,0.2,0.3\n");
    EXPECT_FALSE(foods.problem) << header;
    EXPECT_EQ(foods.records.size(), 1u) << header;
  }
}

TEST(FoodImport, RoundsEachValueToWhatItsColumnHolds) {
  // One row of input values and the text expected in each column, in the order of the columns.
  struct Rounding {
    const char* values;                // kcal,fibre,carbohydrate,fat,protein
    std::vector<std::string> columns;  // as stored
  };
  // Energy is a whole number in 3 characters; the others get 4 and keep as many decimals as fit,
  // two at most, so 10.05 becomes 10.1. Halves go up by the decimal digits as written: 2.675 gives
  // 2.68, though the nearest double lies just below the half, and 0.125 gives .13, where rounding
  // to even would give .12. Zeros at the end are dropped after rounding, so 9.996 becomes 10.
  const Rounding cases[] = {
      {"59.98,0.5,2.675,9.996,99.95", {" 60", "  .5", "2.68", "  10", " 100"}},
      {"0,0.0,.25,12,1234.5", {"  0", "   0", " .25", "  12", "1235"}},
      {"999.4,0.004,0.005,99.94,9999.4", {"999", "   0", " .01", "99.9", "9999"}},
      {"1.5,1.50,10.05,3.,007", {"  2", " 1.5", "10.1", "   3", "   7"}},
      {" 12 , 0.125 ,1,1,1", {" 12", " .13", "   1", "   1", "   1"}},
  };
  for (const Rounding& c : cases)
    EXPECT_EQ(ColumnsOf(std::string("FOOD,") + c.values + "\n"), c.columns) << c.values;
}

// The four APPLE rows show how far the order reaches: APPLE PIE differs in the description, the
// others only in their numbers, first kcal and then fibre.
TEST(FoodImport, SortsRecordsByTheirBytesAsUnsignedCodes) {
  const FoodImport foods = ImportFoods(
      "ZUCCHINI,17,1,3,0.3,1.2\n"
      "\"\xC2\xA3"
      "1 CAKE\",1,1,1,1,1\n"
      "APPLE,1,1.5,0,0,0\n"
      "APPLE,12,0,0,0,0\n"
      "APPLE PIE,237,1.6,34,11,1.9\n"
      "APPLE,1,12,0,0,0\n"
      "APPLES,52,2.4,13.8,0.2,0.3\n");
  ASSERT_FALSE(foods.problem) << foods.problem->reason;
  std::vector<std::string> order;
  // Nine characters are just enough to show APPLE PIE in full; kcal and fibre follow, because they
  // decide between the foods called APPLE.
  for (const std::string& record : foods.records)
    order.push_back(std::string(DescriptionOf(record).substr(0, 9)) + "|" +
                    std::string(FieldOf(record, FoodColumn::Energy)) + "|" +
                    std::string(FieldOf(record, FoodColumn::Fibre)));
  // Equal descriptions go by their number columns as text, so a right-aligned 12 comes
  // before 1.5 and 1 kcal before 12; a space sorts before every letter (APPLE PIE before
  // APPLES); the pound sign, code 156, after Z, which a signed comparison would get wrong.
  const std::vector<std::string> expected = {"APPLE    |  1|  12",
                                             "APPLE    |  1| 1.5",
                                             "APPLE    | 12|   0",
                                             "APPLE PIE|237| 1.6",
                                             "APPLES   | 52| 2.4",
                                             "ZUCCHINI | 17|   1",
                                             "\x9C"
                                             "1 CAKE  |  1|   1"};
  EXPECT_EQ(order, expected);
}

// Follows foods from CSV text through the file's bytes and the written file to an opening by
// FoodFile, so the import and the program must agree on the record layout and the marker.
TEST(FoodImport, MakesAFoodFileTheProgramOpens) {
  const FoodImport foods = ImportFoods("BREAD,69,1.9,11.6,0.9,3.6\nAPPLE,52,2.4,13.8,0.2,0.3\n");
  ASSERT_FALSE(foods.problem);
  const std::string bytes = FoodFileBytes(foods.records);
  // Two foods and the end marker, 240 bytes in all. FoodFileBytes adds the marker itself, as
  // foods.records holds only the foods.
  ASSERT_EQ(bytes.size(), 3u * kRecordLength);
  EXPECT_EQ(bytes.substr(2 * kRecordLength), EndMarker);
  // APPLE comes first although BREAD was given first. After the 56 characters of description each
  // value has a blank before its column: 1 + 3 for energy and 1 + 4 for each of the other four,
  // which makes 80.
  EXPECT_EQ(bytes.substr(0, kRecordLength),
            "APPLE" + std::string(51, ' ') + "  52  2.4 13.8   .2   .3");

  TempFolder folder;
  const std::string path = (folder.path() / "NUTRDB").string();
  // false forbids replacing a file, and none stands in the new folder, so the writing goes
  // through.
  WriteFoodFile(path, bytes, false);
  FoodFile file;
  ASSERT_NO_THROW(file.Open(path));
  EXPECT_EQ(file.EndMarkerRecord, 3);
  // The file counts records from 1 and the vector from 0, so record 2 is records[1], the BREAD
  // row.
  EXPECT_EQ(file.ReadFoodRecord(2), foods.records[1]);
}

// The names in a folder, to see that no temporary file is left behind.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives the names in no fixed order, so they are sorted before a test
  // compares them with a list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FoodImportWrite, NeverReplacesAFileUnlessToldAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string path = (folder.path() / "NUTRDB").string();
  folder.Write("NUTRDB", "old contents");

  // The last argument says whether an existing file may be replaced. Refusal is an exception, and
  // both the old contents and the folder's list of names must be as before.
  EXPECT_THROW(WriteFoodFile(path, "new contents", false), FoodWriteError);
  EXPECT_EQ(folder.Read("NUTRDB"), "old contents");
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"NUTRDB"});

  WriteFoodFile(path, "new contents", true);
  EXPECT_EQ(folder.Read("NUTRDB"), "new contents");
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"NUTRDB"});

  // The permission concerns only a file already there: under a new name false is enough, and
  // NUTRDB beside it stays.
  WriteFoodFile((folder.path() / "OTHER").string(), "fresh", false);
  EXPECT_EQ(folder.Read("OTHER"), "fresh");
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"NUTRDB", "OTHER"}));
}

TEST(FoodImportWrite, AFolderThatCannotTakeTheFileIsReportedAndLeftEmpty) {
  TempFolder folder;
  // Leave to replace does not help where the folder itself is missing. The list of names at the
  // end also shows that the folder was not created on the way.
  EXPECT_THROW(WriteFoodFile((folder.path() / "missing" / "NUTRDB").string(), "x", true),
               FoodWriteError);
  // A folder in the target's place: the rename fails and the temporary file goes.
  std::filesystem::create_directory(folder.path() / "NUTRDB");
  EXPECT_THROW(WriteFoodFile((folder.path() / "NUTRDB").string(), "x", true), FoodWriteError);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"NUTRDB"});
  // The failed rename must leave the folder that stood in the way as it was, not only remove the
  // temporary file.
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "NUTRDB"));
}

}  // namespace
}  // namespace nutrimap
