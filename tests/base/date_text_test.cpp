// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/date_text.h"

#include <gtest/gtest.h>

namespace nutrimap {
namespace {

// The year keeps only its last two digits, so 2100 ends in 00, and a one-digit day or month gets a
// leading zero.
TEST(DateText, DayMonthAndYearInTwoDigitsEach) {
  struct Case {
    Date date;
    const char* text;
  } cases[] = {
      {{22, 12, 2026}, " DATE: 22-12-26"},
      {{1, 2, 2003}, " DATE: 01-02-03"},
      {{31, 1, 1999}, " DATE: 31-01-99"},
      {{5, 7, 2100}, " DATE: 05-07-00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateText(c.date), c.text);
    // 15 is the leading space, "DATE:", a space and eight for the date.
    EXPECT_EQ(DateText(c.date).size(), 15u);
  }
}

}  // namespace
}  // namespace nutrimap
