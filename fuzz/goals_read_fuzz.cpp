// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes as a goals file: the reader either names a line (from 1) and its reason, or
// gives goals whose every amount is above 0 and within its nutrient's most, each floor no
// higher than its ceiling, and energy to scale by.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diet/diet_goals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  const nutrimap::GoalsRead read = nutrimap::ReadGoals(csv);
  if (read.problem) {
    if (read.problem->line < 1 || read.problem->reason.empty()) std::abort();
    return 0;
  }
  if (read.goals.energy <= 0) std::abort();
  for (size_t k = 0; k < read.goals.of.size(); ++k) {
    const nutrimap::Goal& goal = read.goals.of[k];
    const int64_t most = nutrimap::kGoalNutrients[k].most;
    for (const auto& amount : {goal.floor, goal.ceiling, goal.target})
      if (amount && (*amount <= 0 || (goal.fromFile && *amount > most))) std::abort();
    if (goal.floor && goal.ceiling && *goal.floor > *goal.ceiling) std::abort();
  }
  return 0;
}
