// Any bytes as a diet file's first 21 records: every slot stays 84 bytes, the spare slot
// blank, and the totals of the shown lines have six-character texts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diet/diet_file.h"
#include "diet/diet_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::array<std::string, nutrimap::kDietRecordsRead> records;
  for (size_t n = 0; n < records.size(); ++n) {
    const size_t start = n * nutrimap::kDietLineLength;
    records[n] = start < bytes.size() ? bytes.substr(start, nutrimap::kDietLineLength) : "";
    records[n].resize(nutrimap::kDietLineLength, '\0');
  }
  nutrimap::DietState diet;
  nutrimap::PutDietRecords(diet, records);
  nutrimap::NutrientTotals totals{};
  for (int slot = 0; slot < nutrimap::kShownSlots; ++slot) {
    const std::string& line = diet.DietList[slot];
    if (line.size() != nutrimap::kDietLineLength) std::abort();
    nutrimap::AddLineToTotals(totals, line);
  }
  if (diet.DietList[nutrimap::kSpareSlot] != nutrimap::BlankDietLine()) std::abort();
  for (int64_t total : totals)
    if (total < 0) std::abort();
  for (const std::string& text : nutrimap::TotalsTextOf(totals))
    if (text.size() != 6) std::abort();
  return 0;
}
