// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/number_text.h"

#include "base/trim.h"

namespace nutrimap {
namespace {

std::string Zero(int width) {
  return std::string(width - 1, ' ') + "0";
}

}  // namespace

void NormaliseNumberText(std::string& text, int width) {
  const std::string zero = Zero(width);
  if (text == std::string(width, ' ') || text == zero) {
    text = zero;
    return;
  }
  text = std::string(TrimmedLeft(text));
  // Only the first point within the field's width counts; later ones become zeros.
  bool point = false;
  for (size_t i = 0; i < text.size() && i < static_cast<size_t>(width); ++i) {
    if (text[i] != '.') continue;
    if (point) text[i] = '0';
    point = true;
  }
  text.erase(0, text.find_first_not_of('0') == std::string::npos ? text.size()
                                                                 : text.find_first_not_of('0'));
  // These two look at the very last character only: a trailing space stops both.
  if (point)
    while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  text.resize(TrimmedRight(text).size());
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  text.resize(width);
  if (text == std::string(width, ' ')) text = zero;
}

}  // namespace nutrimap
