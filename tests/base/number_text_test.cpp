// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/number_text.h"

#include <gtest/gtest.h>

namespace nutrimap {
namespace {

struct Case {
  const char* input;
  int width;
  const char* result;
};

// "." stands for a point, "_" for a space, so every case keeps its exact width on the page.
std::string Spaced(const char* text) {
  std::string s(text);
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

TEST(NormaliseNumberText, GivesTheFixedFormOfEveryExample) {
  const Case cases[] = {
      {"___", 3, "__0"},
      {"12_", 3, "_12"},
      {"007", 3, "__7"},
      {"____", 4, "___0"},
      {"0___", 4, "___0"},
      {"12__", 4, "__12"},
      {"_3__", 4, "___3"},
      {"1.50", 4, "_1.5"},
      {"1.5_", 4, "_1.5"},
      {".50_", 4, "_.50"},
      {"2.__", 4, "__2."},
      {"2.00", 4, "___2"},
      {"0.25", 4, "_.25"},
      {"1.2.", 4, "_1.2"},
      {"..1_", 4, "_.01"},
      {"1_2_", 4, "_1_2"},
      {"_250", 6, "___250"},
      {"_1234.5", 6, "1234.5"},
      {"_12345.6", 6, "12345."},
      {"_1234567", 6, "123456"},
      {"_.05", 6, "___.05"},
      // Zero in any form, and texts of other lengths than the width.
      {"", 4, "___0"},
      {"0", 4, "___0"},
      {"0.0", 4, "___0"},
      {"000", 3, "__0"},
      {"___0", 4, "___0"},
      {"5", 3, "__5"},
  };
  for (const Case& c : cases) {
    std::string text = Spaced(c.input);
    NormaliseNumberText(text, c.width);
    EXPECT_EQ(text, Spaced(c.result)) << "input \"" << c.input << "\" width " << c.width;
  }
}

TEST(NormaliseNumberText, IsStableOnlyWithoutATrailingPointOrDecimalZero) {
  EXPECT_EQ(NormalisedNumberText("  2.", 4), "   2");
  EXPECT_EQ(NormalisedNumberText(" .50", 4), "  .5");
  for (const char* stable : {"   0", " 1.5", "  12"})
    EXPECT_EQ(NormalisedNumberText(stable, 4), stable);
}

}  // namespace
}  // namespace nutrimap
