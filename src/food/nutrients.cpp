// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/nutrients.h"

#include <string>

namespace nutrimap {

namespace {

// A name as the table spells its keys: lower case, underscores for spaces and hyphens.
std::string KeyForm(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '-') c = '_';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  return out;
}

}  // namespace

std::optional<size_t> NutrientNamed(std::string_view name) {
  const std::string wanted = KeyForm(name);
  for (size_t n = 0; n < kNutrients.size(); ++n)
    if (wanted == kNutrients[n].key || wanted == kNutrients[n].name) return n;
  return std::nullopt;
}

std::string NutrientNameList() {
  std::string list;
  for (const Nutrient& nutrient : kNutrients)
    list += (list.empty() ? "" : ", ") + std::string(nutrient.name);
  return list;
}

}  // namespace nutrimap
