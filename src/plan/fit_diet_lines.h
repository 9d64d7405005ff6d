// A diet as a fitting problem and the answer put back into it: the lines the DIETFILE screen
// shows and totals (those with a quantity) become the problem's lines, each with its food's
// value per portion for every goal; the goals of a goals file become targets with the energy
// window around the kcal target; the fitted quantities go back into the same slots, in the
// four columns a diet line holds them in, so no line is added, moved or dropped. Re-portioning
// a diet to a gram step works through the portion arithmetic. Pure: no files, no solver.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diet/diet_report.h"
#include "plan/diet_fit.h"

namespace nutrimap {

struct DietState;

// Without a floor or ceiling of its own, kcal must come within this many thousandths of its
// target either way (5%).
inline constexpr int64_t kKcalWindow = 50;

// The slots whose lines the screen shows with a quantity, in order.
std::vector<int> FittedSlots(const DietState& diet);

// The five goals of a goals file: each a target; kcal also its window.
std::vector<FitGoal> FitGoalsOf(const NutrientGoals& goals);

// One portion's value of a goal for a food record, in thousandths; nothing when the food
// carries no value for it.
using NutrientValueOf =
    std::function<std::optional<int64_t>(std::string_view record, const FitGoal& goal)>;
// The five values of the record itself, by the goal's name (kcal, fibre, ...).
std::optional<int64_t> RecordValueOf(std::string_view record, const FitGoal& goal);

// The problem of the slots' lines against the goals, each line's quantity its own; a value the
// food lacks counts 0.
FitProblem FitProblemOf(const DietState& diet, const std::vector<int>& slots,
                        std::vector<FitGoal> goals, const NutrientValueOf& valueOf = RecordValueOf);

// The quantities into the slots' lines, right-aligned in four columns.
void PutQuantities(DietState& diet, const std::vector<int>& slots,
                   const std::vector<int64_t>& quantities);

// Each line whose description carries its weight, re-portioned to grams (thousandths) a
// portion, its quantity the same weight in the new portions (rounded half up, at least 1 when
// it was). What could not be re-portioned, a sentence each ("line 3: ...").
std::vector<std::string> ReportionLines(DietState& diet, const std::vector<int>& slots,
                                        int64_t grams);

}  // namespace nutrimap
