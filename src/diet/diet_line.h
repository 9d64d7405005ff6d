// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A diet line (`DietLine`): 84 characters, a 4-character quantity in portions (as
// NormaliseNumberText writes it) followed by an unchanged copy of the food's 80-character
// record. A line of 84 spaces is blank: no part of the diet. DietLine reads a line held
// elsewhere (a slot of the DietList) and builds one; the slots stay plain texts, as the diet
// file stores them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "food/food_record.h"

namespace nutrimap {

struct DietState;

constexpr int kQuantityWidth = 4;
constexpr int kDietLineLength = kQuantityWidth + kRecordLength;
static_assert(kDietLineLength == 84);

inline std::string BlankDietLine() {
  return std::string(kDietLineLength, ' ');
}

class DietLine {
 public:
  explicit DietLine(std::string_view text) : text_(text) {}
  // The line of a quantity (kQuantityWidth characters) and a food's record.
  static std::string Of(std::string_view quantity, std::string_view record) {
    return std::string(quantity) + std::string(record);
  }

  std::string_view Text() const { return text_; }
  std::string_view Quantity() const { return text_.substr(0, kQuantityWidth); }
  // The food's record; shorter than 80 only for a line that is short itself.
  std::string_view Record() const {
    return text_.size() > size_t{kQuantityWidth} ? text_.substr(kQuantityWidth)
                                                 : std::string_view();
  }
  bool IsBlank() const { return text_ == BlankDietLine(); }
  // The screen draws and totals lines up to and including the first of these.
  bool QuantityIsBlank() const { return Quantity() == std::string_view("    ", kQuantityWidth); }

 private:
  std::string_view text_;
};

// The lines of the diet as the DIETFILE screen shows and totals them, the export writes them
// and the report lists them: slots 0 up to the first whose quantity is blank (ShownLineCount),
// the blank lines left out.
std::vector<DietLine> ShownDietLines(const DietState& diet);

}  // namespace nutrimap
