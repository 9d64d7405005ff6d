// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a food file: opening either refuses it or finds the first marker of the
// trailing run: the last food before it is not a marker, and every record from it to the
// end of the file is one.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzFileWith(data, size);

  nutrimap::FoodFile file;
  try {
    file.Open(path);
  } catch (const nutrimap::FoodFileError&) {
    return 0;
  }
  if (file.EndMarkerRecord < 2 || file.EndMarkerRecord > file.RecordCount()) std::abort();
  if (file.ReadFoodRecord(file.EndMarkerRecord - 1) == nutrimap::EndMarker) std::abort();
  for (long n = file.EndMarkerRecord; n <= file.RecordCount(); ++n)
    if (file.ReadFoodRecord(n) != nutrimap::EndMarker) std::abort();
  return 0;
}
