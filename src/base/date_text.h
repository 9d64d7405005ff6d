// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A day of the calendar as the clock gives it, and the date as both printouts head their
// pages: " DATE: " and the day, month and year in two digits each, "dd-mm-yy", 15 characters.
#pragma once

#include <string>

namespace nutrimap {

struct Date {
  int day = 1;
  int month = 1;
  int year = 2000;
};

std::string DateText(const Date& date);

}  // namespace nutrimap
