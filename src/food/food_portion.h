// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A food at another weight: the portion a description ends with ("(1 CUP, 125G)", "(100G)"),
// and the record of the same food for a new gram weight, its values scaled by new weight /
// old weight and rounded as the import rounds, in the totals' thousandths. The description
// keeps the food's text and gets the new portion. Pure: no files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "food/food_record.h"

namespace nutrimap {

// The portion at the end of a description: "FLOUR (1 CUP, 125G)" has the food text "FLOUR",
// the label "1 CUP" and the weight 125 g; "(100G)" has no label.
struct Portion {
  std::string food;
  std::string label;
  int64_t grams = 0;  // thousandths of a gram, > 0
};
std::optional<Portion> PortionOf(std::string_view description);

// A weight in thousandths of a gram as the portion writes it: 100, 14.2, 0.5.
std::string GramsText(int64_t grams);

// The record of the same food at grams (thousandths, > 0), its portion written "(LABEL,
// NG)", or "(NG)" without a label. At the food's own weight the values stay as they are,
// and without a label so does the whole record. A problem when the description carries no
// weight, the new one is longer than 56 characters, or a value does not fit.
WorkedRecord RecordAtWeight(std::string_view record, int64_t grams, std::string_view label);

}  // namespace nutrimap
