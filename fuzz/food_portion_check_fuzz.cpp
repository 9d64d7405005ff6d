// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a food file for the check, and their first record re-portioned: the check
// reads every file without failing, and a portion read from any description gives the
// record back at its own weight and, at another weight, either a reason or a record whose
// values are each as the program writes them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/number_text.h"
#include "food/food_check.h"
#include "food/food_portion.h"
#include "food/food_record.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzFileWith(data, size);
  // Every finding says what it is and names a record of the file, or none for the file.
  const nutrimap::FoodCheck check =
      nutrimap::CheckFoodFile(path, [size](const nutrimap::CheckFinding& finding) {
        if (finding.what.empty() || finding.record < 0 ||
            static_cast<size_t>(finding.record) > size / 80 + 1)
          std::abort();
      });
  if (check.foods < 0) std::abort();

  std::string record(reinterpret_cast<const char*>(data), size < 80 ? size : 80);
  record.resize(80, ' ');
  const auto portion = nutrimap::PortionOf(nutrimap::DescriptionOf(record));
  if (!portion) return 0;
  if (nutrimap::RecordAtWeight(record, portion->grams, "").record != record) std::abort();
  const nutrimap::WorkedRecord other = nutrimap::RecordAtWeight(record, 100000, "");
  if (other.problem) return 0;
  if (other.record.size() != 80) std::abort();
  for (nutrimap::FoodColumn column : nutrimap::kFoodColumns) {
    const std::string field(nutrimap::FieldOf(other.record, column));
    if (nutrimap::NormalisedNumberText(field, nutrimap::SpanOf(column).width) != field)
      std::abort();
  }
  return 0;
}
