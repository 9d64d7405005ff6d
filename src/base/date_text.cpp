// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/date_text.h"

#include <cstdio>

namespace nutrimap {

std::string DateText(const Date& date) {
  // Only the last two digits of the year fit; the modulo keeps each field two wide whatever
  // a clock reports.
  char text[16];
  std::snprintf(text, sizeof text, " DATE: %02d-%02d-%02d", (date.day % 100 + 100) % 100,
                (date.month % 100 + 100) % 100, (date.year % 100 + 100) % 100);
  return text;
}

}  // namespace nutrimap
