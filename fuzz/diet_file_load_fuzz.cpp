// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a diet file, read from disk as loading reads it: the 21 records come back as
// 84 bytes each, the bytes of the file where it has them and zero bytes past its end; each
// of the 21 slots then holds its record when the record sorts above four spaces and a blank
// line otherwise; the spare slot is blank; and the totals of the shown lines are never
// negative and have six-character texts.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "fuzz_file.h"

namespace {
void Expect(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& path = FuzzFileWith(data, size);

  const auto records = nutrimap::ReadDietFile(path);
  Expect(records.has_value());
  for (size_t n = 0; n < records->size(); ++n) {
    std::string expected =
        n * nutrimap::kDietLineLength < bytes.size()
            ? bytes.substr(n * nutrimap::kDietLineLength, nutrimap::kDietLineLength)
            : "";
    expected.resize(nutrimap::kDietLineLength, '\0');
    Expect((*records)[n] == expected);
  }

  nutrimap::DietState diet;
  nutrimap::PutDietRecords(diet, *records);
  for (int slot = 0; slot < nutrimap::kDietRecordsRead; ++slot) {
    const std::string& record = (*records)[slot];
    Expect(diet.DietList[slot] == (record > "    " ? record : nutrimap::BlankDietLine()));
  }
  Expect(diet.DietList[nutrimap::kSpareSlot] == nutrimap::BlankDietLine());

  nutrimap::NutrientTotals totals{};
  for (int slot = 0; slot < nutrimap::kShownSlots; ++slot)
    nutrimap::AddLineToTotals(totals, diet.DietList[slot]);
  for (int64_t total : totals) Expect(total >= 0);
  for (const std::string& text : nutrimap::TotalsTextOf(totals)) Expect(text.size() == 6);
  return 0;
}
