// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A diet as a fitting problem and the answer put back into it: the lines the DIETFILE screen
// shows and totals (those with a quantity) become the problem's lines, each with its food's
// value per portion for every goal (the food record's five values, and what the nutrient
// table knows of the rest); the goals become limits and targets; the fitted quantities go back
// into the same slots, in the four columns a diet line holds them in, so no line is added,
// moved or dropped. Re-portioning a diet to a gram step works through the portion arithmetic.
// Pure: no files, no solver.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diet/diet_goals.h"
#include "plan/diet_fit.h"

namespace nutrimap {

struct DietState;

// Without a floor and ceiling of its own, energy must come within this many thousandths of
// its target either way (5%).
inline constexpr int64_t kKcalWindow = 50;

// What the nutrient table knows of a food: nutrient n of kNutrients per portion, or nothing.
using TableValueOf = std::function<std::optional<double>(std::string_view record, size_t n)>;

struct DietFit {
  std::vector<int> slots;         // the lines' slots, in order
  std::vector<size_t> nutrients;  // each goal's index in kGoalNutrients
  std::vector<size_t> unknown;    // for each goal, how many lines' foods lack its value (0)
  FitProblem problem;
  std::vector<std::string> warnings;  // "line 3: ..." for lines --grams could not re-portion
};

// The goals a fit works to. Hard limits: every floor and ceiling the goals file gives, and for
// energy its own floor and ceiling or else the window around its target. Targets to come near:
// every target (a one-number line's, or the Daily Value where the file is silent), the five
// values of a food record on both sides, the table's nutrients on the wrong side only. A goal
// of the table's that no line's food has a value for is left out unless the file gives it.
// With grams, each line whose food gives its weight is first re-portioned to that many grams
// (thousandths) a portion.
DietFit DietFitOf(DietState& diet, const Goals& goals, const TableValueOf& table,
                  std::optional<int64_t> grams);

// The quantities into the slots' lines, right-aligned in four columns.
void PutQuantities(DietState& diet, const std::vector<int>& slots,
                   const std::vector<int64_t>& quantities);

}  // namespace nutrimap
