// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a food table: its first byte says which reader takes the rest (USDA's
// ABBREV.txt or WEIGHT.txt, the compact table, an Open Food Facts export). A reader either
// names the line it cannot take or gives foods, from which the food file's records come out
// as 80 typable bytes each, in the food file's order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "food/food_record.h"
#include "tables/off_table.h"
#include "tables/select.h"
#include "tables/sr_table.h"

namespace {

std::vector<nutrimap::tables::SourceFood> Read(uint8_t which, std::string_view text) {
  using namespace nutrimap::tables;
  switch (which % 4) {
    case 0:
      return ReadSrAbbrev(text);
    case 1: {
      std::vector<SourceFood> foods = ReadSrAbbrev("~01001~^~BUTTER~^1^717^1^81^1^1^0^^^^^^\n");
      TakeWeights(foods, ReadSrWeights(text));
      return foods;
    }
    case 2:
      return ReadCompactTable(text);
    default:
      return ReadOffTable(text).foods;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<nutrimap::tables::SourceFood> foods;
  try {
    foods = Read(data[0], text);
  } catch (const nutrimap::tables::TableError& error) {
    if (!error.message.starts_with("line ")) std::abort();
    return 0;
  }
  const nutrimap::tables::Choice choice{.usda = data[0] % 4 != 3};
  const nutrimap::tables::TableRecords kept = nutrimap::tables::RecordsOf(foods, choice, 50);
  for (size_t i = 0; i < kept.records.size(); ++i) {
    const std::string& record = kept.records[i];
    if (record.size() != 80 || !nutrimap::IsTypableText(nutrimap::DescriptionOf(record)))
      std::abort();
    if (i > 0 && kept.records[i - 1].compare(record) > 0) std::abort();
  }
  return 0;
}
