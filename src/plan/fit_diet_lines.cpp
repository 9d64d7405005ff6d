// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "plan/fit_diet_lines.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/thousandths.h"
#include "diet/diet_line.h"
#include "diet/diet_list.h"
#include "food/food_portion.h"
#include "food/food_record.h"

namespace nutrimap {
namespace {

// Turns the diet lines that hold a quantity into the numbers of a fitting problem, and writes
// fitted quantities back. DietFitOf first collects the slots and the table's values, then rewrites
// the lines in new portions if grams are given, and only then reads food values and quantities
// from them, since the rewriting changes both. PutQuantities takes the slots found here, so the
// diet's lines must not move in between.
std::string_view RecordOfLine(const std::string& line) {
  return DietLine(line).Record();
}

// Whole portions only: the division drops a fraction, so a quantity of 2.5 is read as 2500 and
// gives 2.
int64_t QuantityOfLine(const std::string& line) {
  return ReadThousandths(DietLine(line).Quantity()) / 1000;
}

std::vector<int> FittedSlots(const DietState& diet) {
  std::vector<int> slots;
  for (int slot = 0; slot < ShownLineCount(diet); ++slot)
    if (!DietLine(diet.DietList[slot]).QuantityIsBlank()) slots.push_back(slot);
  return slots;
}

// The line re-portioned to grams; the factor its values were scaled by, or nothing with the
// reason it was kept as it is.
std::optional<double> Reportion(std::string& line, int64_t grams, std::string& why) {
  const std::optional<Portion> portion = PortionOf(DescriptionOf(RecordOfLine(line)));
  if (!portion) {
    why = "its portion gives no weight";
    return std::nullopt;
  }
  const WorkedRecord built = RecordAtWeight(RecordOfLine(line), grams, "");
  if (built.problem) {
    why = *built.problem;
    return std::nullopt;
  }
  // Read before the line is overwritten below; until then every return leaves the line untouched.
  const int64_t quantity = QuantityOfLine(line);
  // The same weight in the new portions: quantity * weight / grams, half up.
  int64_t portions = (quantity * portion->grams * 2 + grams) / (grams * 2);
  // A small amount can round to nothing: 1 portion of 10 g at 100 g gives (20 + 100) / 200 = 0,
  // which is raised to 1 so the food stays in the diet.
  if (quantity > 0) portions = std::max<int64_t>(portions, 1);
  if (portions > kMostPortions) {
    why = "its weight is more than " + std::to_string(kMostPortions) + " portions";
    return std::nullopt;
  }
  line = NormalisedNumberText(std::to_string(portions), kQuantityWidth) + built.record;
  return static_cast<double>(grams) / static_cast<double>(portion->grams);
}

FitGoal FitGoalOf(size_t k, const Goal& goal) {
  const GoalNutrient& nutrient = kGoalNutrients[k];
  FitGoal fit{std::string(nutrient.name), std::string(nutrient.unit), goal.target, {}, {}, {}};
  if (goal.fromFile) {
    fit.floor = goal.floor;
    fit.ceiling = goal.ceiling;
  }
  // Energy from the file without a target keeps the limits copied above; otherwise a reference of
  // 2000 gives 1900 to 2100.
  if (k == 0 && (!goal.fromFile || goal.target)) {
    const int64_t reference = goal.Reference();
    fit.floor = reference - reference * kKcalWindow / 1000;
    fit.ceiling = reference + reference * kKcalWindow / 1000;
  }
  // Compared with the goal's own ceiling, since fit.ceiling stays unset for a goal not from the
  // file.
  if (k >= kFoodValueCount)
    fit.aim = goal.target && goal.target == goal.ceiling ? FitGoal::Aim::Over : FitGoal::Aim::Under;
  return fit;
}

}  // namespace

DietFit DietFitOf(DietState& diet, const Goals& goals, const TableValueOf& table,
                  std::optional<int64_t> grams) {
  DietFit fit;
  fit.slots = FittedSlots(diet);
  // The table knows the foods by their own descriptions: read before re-portioning, then
  // scaled with the line.
  std::vector<std::vector<std::optional<double>>> known(fit.slots.size());
  for (size_t i = 0; i < fit.slots.size(); ++i)
    for (size_t n = 0; n < kNutrientCount; ++n)
      known[i].push_back(table ? table(RecordOfLine(diet.DietList[fit.slots[i]]), n)
                               : std::nullopt);
  if (grams) {
    for (size_t i = 0; i < fit.slots.size(); ++i) {
      std::string why;
      const std::optional<double> factor = Reportion(diet.DietList[fit.slots[i]], *grams, why);
      if (!factor) {
        fit.warnings.push_back("line " + std::to_string(fit.slots[i] + 1) + ": " + why +
                               "; kept as it is");
        continue;
      }
      for (std::optional<double>& value : known[i])
        if (value) *value *= *factor;
    }
  }
  for (size_t k = 0; k < kGoalNutrientCount; ++k) {
    const Goal& goal = goals.of[k];
    // Skipped goals leave no gap, so goals, nutrients, unknown and each line's values share one
    // index, which is not k.
    if (!goal.Set()) continue;
    std::vector<int64_t> values;
    size_t unknown = 0;
    for (size_t i = 0; i < fit.slots.size(); ++i) {
      const std::string& line = diet.DietList[fit.slots[i]];
      if (k < kFoodValueCount) {
        values.push_back(ReadThousandths(FieldOf(RecordOfLine(line), kFoodColumns[k])));
        continue;
      }
      const std::optional<double> value = known[i][k - kFoodValueCount];
      if (!value) ++unknown;
      values.push_back(value ? std::llround(*value * 1000) : 0);
    }
    // With no lines at all both counts are 0, so these goals are left out then too.
    if (k >= kFoodValueCount && !goal.fromFile && unknown == fit.slots.size()) continue;
    fit.problem.goals.push_back(FitGoalOf(k, goal));
    fit.nutrients.push_back(k);
    fit.unknown.push_back(unknown);
    for (size_t i = 0; i < values.size(); ++i) {
      if (fit.problem.lines.size() <= i) fit.problem.lines.emplace_back();
      fit.problem.lines[i].values.push_back(values[i]);
    }
  }
  // Gives every slot a line even when no goal was taken, so the loop below can index them.
  fit.problem.lines.resize(fit.slots.size());
  for (size_t i = 0; i < fit.slots.size(); ++i)
    fit.problem.lines[i].quantity = QuantityOfLine(diet.DietList[fit.slots[i]]);
  return fit;
}

// Entry i of quantities belongs to slots[i], so there must be at least as many quantities as
// slots.
void PutQuantities(DietState& diet, const std::vector<int>& slots,
                   const std::vector<int64_t>& quantities) {
  for (size_t i = 0; i < slots.size(); ++i) {
    std::string& line = diet.DietList[slots[i]];
    line.replace(0, kQuantityWidth,
                 NormalisedNumberText(std::to_string(quantities[i]), kQuantityWidth));
  }
}

}  // namespace nutrimap
