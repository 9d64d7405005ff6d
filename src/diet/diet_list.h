// The diet in memory: 22 slots of 84-character diet lines (a 4-character quantity and a
// copy of the food's record), slots 0 to 19 filled by adding, slot 21 always blank; the
// diet's name, and whether it changed since it was last saved, loaded or started anew.
#pragma once

#include <array>
#include <string>

namespace nutrimap {

constexpr int kDietLineLength = 84;
constexpr int kDietSlots = 22;

struct DietState {
  std::array<std::string, kDietSlots> DietList;
  std::string DietName;
  bool DietModified = false;

  DietState() { Clear(); }
  // Every line blank and the name unset, as at start-up.
  void Clear() {
    DietList.fill(std::string(kDietLineLength, ' '));
    DietName = std::string(10, ' ');
    DietModified = false;
  }
};

}  // namespace nutrimap
