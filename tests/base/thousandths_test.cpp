// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/thousandths.h"

#include <gtest/gtest.h>

namespace nutrimap {
namespace {

// The lenient reader: leading spaces, tabs and line feeds are skipped, and what follows the number
// is ignored, so "1.2.3" gives 1200. Text with no number at its start, signs included, gives 0.
// Decimals past the third are cut, not rounded: ".1239" gives 123.
TEST(Thousandths, AFieldReadsUpToTheFirstCharacterThatEndsItsNumber) {
  const struct {
    const char* text;
    int64_t thousandths;
  } cases[] = {
      {"  12", 12000}, {" 1.5", 1500},    {".25", 250},  {"    ", 0},       {" 1 2", 1000},
      {"\t\n7", 7000}, {"1.2.3", 1200},   {"-5", 0},     {"+5", 0},         {"2e3", 2000},
      {".125", 125},   {"9999", 9999000}, {"", 0},       {"1.23456", 1234}, {"x1", 0},
      {".1239", 123},  {"   .", 0},       {"007", 7000}, {"\t\n 7", 7000},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadThousandths(c.text), c.thousandths) << c.text;
}

// The strict reader: spaces and tabs may surround the number, but a line feed or anything else
// refuses the whole text. Nothing is returned then, which keeps a refusal apart from a real "0".
TEST(Thousandths, AWholeTextIsOneNumberWithSpacesAroundItOrNothing) {
  const struct {
    const char* text;
    std::optional<int64_t> thousandths;
  } cases[] = {
      {"12", 12000},
      {"0.5", 500},
      {".5", 500},
      {"3.", 3000},
      {" 2.4\t", 2400},
      {"\t 52 ", 52000},
      {"0", 0},
      {"1.2345", 1234},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1e3", std::nullopt},
      {"1,5", std::nullopt},
      {"1 2", std::nullopt},
      {"1.2.3", std::nullopt},
      {"\n5", std::nullopt},
      {"5\n", std::nullopt},
      {"lots", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadWholeTextThousandths(c.text), c.thousandths) << '"' << c.text << '"';
    // The three functions must agree on which texts are numbers, so one table serves them all.
    EXPECT_EQ(IsDecimalText(c.text), c.thousandths.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(ParseDecimal(c.text).has_value(), c.thousandths.has_value()) << '"' << c.text << '"';
  }
  // Where every decimal counts, none is cut.
  EXPECT_EQ(ParseDecimal(" 1.23456 "), 1.23456);
  // Cut to thousandths this would be 0.
  EXPECT_EQ(ParseDecimal(".0001"), 0.0001);
}

// Zeros after the point are kept only where a later digit needs them: 5 becomes "0.005", but
// 1,234,500 becomes "1234.5".
TEST(Thousandths, ACountIsWrittenAsAPlainDecimalThatReadsBackTheSame) {
  const struct {
    int64_t thousandths;
    const char* text;
  } cases[] = {{0, "0"},
               {5, "0.005"},
               {250, "0.25"},
               {100'000, "100"},
               {1'234'500, "1234.5"},
               {12'345'678, "12345.678"},
               {9'989'001'000, "9989001"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ThousandthsText(c.thousandths), c.text) << c.thousandths;
    EXPECT_EQ(ReadThousandths(ThousandthsText(c.thousandths)), c.thousandths);
  }
}

// Reading and writing in turn brings different spellings to one form: " .50" is read as 500 and
// written "0.5", while " 1 2" stops at the inner space, is read as 1000 and written "1".
TEST(Thousandths, AFoodFieldComesOutAsThePlainDecimalTheProgramReads) {
  const struct {
    const char* field;
    const char* text;
  } cases[] = {
      {"  .5", "0.5"},   {" 1.5", "1.5"},  {"  12", "12"}, {"   0", "0"},   {" 100", "100"},
      {".125", "0.125"}, {"1234", "1234"}, {"  7", "7"},   {"  2.", "2"},   {" 1.0", "1"},
      {" .50", "0.5"},   {" 1 2", "1"},    {"   .", "0"},  {" 0.5", "0.5"}, {"", "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThousandthsText(ReadThousandths(c.field)), c.text) << c.field;
}

}  // namespace
}  // namespace nutrimap
