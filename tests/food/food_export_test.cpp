// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "food/food_file.h"
#include "food/food_import.h"
#include "food_csv.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::FoodsCsv;
using testing::Record;

// A comma, a double quote or a line break inside the text puts the field in quotes, and a quote
// within it is doubled: 6" PIZZA becomes "6"" PIZZA". Spaces alone do not, and an empty text stays
// an empty field without quotes.
TEST(FoodExport, QuotesOnlyTheFieldsThatNeedIt) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"APPLES RAW", "APPLES RAW"},
      {"BREAD, WHITE", "\"BREAD, WHITE\""},
      {"6\" PIZZA", "\"6\"\" PIZZA\""},
      {"TWO\nLINES", "\"TWO\nLINES\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// What a spreadsheet would evaluate is written with a leading ', and CsvText gives every text
// back as it was, a text that itself begins with ' before such a character included.
TEST(FoodExport, ATextASpreadsheetWouldTakeForAFormulaIsNeutralisedAndComesBack) {
  struct Case {
    const char* text;
    const char* field;
  };
  // A leading + or - is left alone when the whole text is a number, as in -0.5 and +12; a bare -,
  // -. or -2 EGGS is not a number and gets the '. A text starting with ' gains a second one only
  // where a formula character follows, so '=ALREADY becomes ''=ALREADY while 'QUOTED stays.
  // Without that second ', reading back would strip the food's own.
  const Case cases[] = {
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"+A1", "'+A1"},
      {"-0.5", "-0.5"},
      {"+12", "+12"},
      {"-", "'-"},
      {"-.", "'-."},
      {"-2 EGGS", "'-2 EGGS"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "\"'\rCR\""},
      {"=A1,B1", "\"'=A1,B1\""},
      {"'=ALREADY", "''=ALREADY"},
      {"'QUOTED", "'QUOTED"},
      {"'", "'"},
      {"A=B", "A=B"},
      {"1-2", "1-2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    // The ' sits inside the CSV quotes, so the quotes have to come off before CsvText sees the
    // text. Cutting the outer pair is enough here because no text in the table holds a double
    // quote that would have been doubled.
    std::string unquoted = c.field;
    if (unquoted.starts_with('"')) unquoted = unquoted.substr(1, unquoted.size() - 2);
    EXPECT_EQ(CsvText(unquoted), c.text) << c.field;
  }
}

TEST(FoodExport, WritesTheHeaderAndOneRowAFoodInTheFilesOrder) {
  // The pound sign is code 156 in the file and two bytes of UTF-8 in the CSV.
  const std::vector<std::string> records = {
      Record("APPLE", "52", "2.4", "13.8", ".2", ".3"),
      Record("BREAD, \"WHOLE\" (1 SLICE)", "81", "1.92", "13.7", "1.12", "3.98"),
      Record("\x9C"
             "1 CAKE",
             "999", "0", "9999", "100", "12"),
  };
  // Values gain a leading zero on the way out: .2 in the record is 0.2 in the CSV.
  EXPECT_EQ(FoodsCsv(records),
            "description,kcal,fibre,carbohydrate,fat,protein\r\n"
            "APPLE,52,2.4,13.8,0.2,0.3\r\n"
            "\"BREAD, \"\"WHOLE\"\" (1 SLICE)\",81,1.92,13.7,1.12,3.98\r\n"
            "\xC2\xA3"
            "1 CAKE,999,0,9999,100,12\r\n");
  EXPECT_EQ(FoodsCsv({}), "description,kcal,fibre,carbohydrate,fat,protein\r\n");
}

TEST(FoodExport, ImportingTheExportGivesTheSameRecords) {
  // In the file's order; a food called DESCRIPTION is not taken for a header.
  const std::vector<std::string> records = {
      Record("'-1 CUP", "5"),
      Record("+PLUS", "6"),
      Record("=SUM(A1) @ 100% & ^_^", "0", "99.9", "100", "1234", ".05"),
      Record("DESCRIPTION OF A FOOD", "1", ".01", ".25", "0", "9.99"),
      Record("PIE, APPLE; 1/8 OF 9' DIA", "237", "1.6", "34", "11", "1.9"),
  };
  const std::string csv = FoodsCsv(records);
  // The match starts at the line break, so it proves the ' is the first character of the row.
  EXPECT_NE(csv.find("\r\n'=SUM(A1) @ 100% & ^_^,"), std::string::npos) << csv;
  const FoodImport back = ImportFoods(csv);
  // The reason is read only when the assertion fails, which is when problem holds a value.
  ASSERT_FALSE(back.problem) << back.problem->reason;
  EXPECT_EQ(back.records, records);
  EXPECT_TRUE(FoodsNotComingBack(records).empty());
}

TEST(FoodExport, NamesTheFoodsAnImportWouldNotGiveBackAsTheyAre) {
  struct Case {
    std::string record;
    const char* reason;  // empty: it comes back as it is
  };
  // Byte 56 is the first after the description and a blank before the 70. Changing it leaves every
  // value readable, so only the comparison of the gaps can report this record.
  std::string gaps = Record("TOAST", "70");
  gaps[56] = '|';
  const Case cases[] = {
      {Record("APPLE", "52", "2.4"), ""},
      {Record("APPLE", "52", ".125"), "fibre \".125\" comes back as \".13\""},
      {Record("APPLE", "52", "2.  "), "fibre \"2.\" comes back as \"2\""},
      {Record("APPLE", "1 2"), "kcal \"1 2\" comes back as \"1\""},
      {Record("apple", "52"), "the description \"apple\" comes back as \"APPLE\""},
      {Record(" APPLE", "52"), "the description \" APPLE\" comes back as \"APPLE\""},
      {Record("", "52"), "the import refuses it: the description is empty"},
      {Record("APPLE\x01", "52"), "the import refuses it: the description holds"},
      {gaps, "the gaps between its columns come back as spaces"},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) records.push_back(c.record);
  const std::vector<ExportDifference> found = FoodsNotComingBack(records);
  // Differences come in file order, so next moves on only for cases that expect one. A report for
  // a food that comes back intact would shift the pairing or leave next short of the size at the
  // end.
  size_t next = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string expected = cases[i].reason;
    if (expected.empty()) continue;
    ASSERT_LT(next, found.size()) << expected;
    EXPECT_EQ(found[next].food, static_cast<long>(i) + 1) << expected;
    // Only the beginning has to match, as the refusal for a control character goes on after the
    // expected text.
    EXPECT_EQ(found[next].reason.rfind(expected, 0), 0u) << found[next].reason;
    ++next;
  }
  EXPECT_EQ(next, found.size());
}

TEST(FoodExport, AFoodFileStreamsThroughInBlocksAsTheWholeListWouldBeWritten) {
  // More foods than one block of reading holds, two of them that would not come back.
  std::vector<std::string> records;
  for (int n = 0; n < 5000; ++n) {
    char description[16];
    std::snprintf(description, sizeof description, "FOOD %04d", n);
    // Taking n modulo 999 keeps kcal within three digits. Food numbers count from 1 across the
    // whole file, not within a block: index 4500 is reported as food 4501, and index 9,
    // lower-cased below, as food 10.
    records.push_back(Record(description, std::to_string(n % 999), n == 4500 ? ".125" : "1"));
  }
  records[9] = Record("food 0009", "1");
  testing::TempFolder folder;
  folder.Write("NUTRDB", FoodFileBytes(records));
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string());

  std::string csv;
  int pieces = 0;
  std::vector<ExportDifference> differences;
  ExportFoodFile(
      file,
      [&](std::string_view piece) {
        csv += piece;
        ++pieces;
      },
      [&](const ExportDifference& d) { differences.push_back(d); });
  EXPECT_EQ(csv, FoodsCsv(records));
  // The header adds no third piece.
  EXPECT_EQ(pieces, 2);
  ASSERT_EQ(differences.size(), 2u);
  EXPECT_EQ(differences[0].food, 10);
  EXPECT_EQ(differences[1].food, 4501);
  EXPECT_EQ(differences[1].reason, "fibre \".125\" comes back as \".13\"");
}

}  // namespace
}  // namespace nutrimap
