// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a spreadsheet's CSV: the import either names a line it cannot take or gives
// sorted 80-byte records whose file opens as a food file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "food/food_import.h"
#include "food/food_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  const nutrimap::FoodImport import = nutrimap::ImportFoods(csv);
  if (import.problem) {
    if (import.problem->line < 1 || import.problem->reason.empty()) std::abort();
    return 0;
  }
  for (size_t i = 0; i < import.records.size(); ++i) {
    const std::string& record = import.records[i];
    if (record.size() != 80 || !nutrimap::IsTypableText(nutrimap::DescriptionOf(record)))
      std::abort();
    if (i > 0 && import.records[i - 1].compare(record) > 0) std::abort();
  }
  return 0;
}
