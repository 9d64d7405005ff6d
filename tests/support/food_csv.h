// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A food file's records as the whole CSV text an export writes, for tests that compare with
// or import it: the header and one row a record, each ended by CRLF.
#pragma once

#include <string>
#include <vector>

#include "food/food_export.h"

namespace nutrimap::testing {

inline std::string FoodsCsv(const std::vector<std::string>& records) {
  std::string csv(kFoodCsvHeader);
  csv += kCsvLineEnd;
  for (const std::string& record : records) {
    csv += FoodCsvRow(record);
    csv += kCsvLineEnd;
  }
  return csv;
}

}  // namespace nutrimap::testing
