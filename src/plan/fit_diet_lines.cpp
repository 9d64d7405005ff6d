#include "plan/fit_diet_lines.h"

#include <algorithm>

#include "diet/diet_list.h"
#include "diet/diet_portion.h"
#include "food/food_record.h"
#include "food/thousandths.h"
#include "ui/number_text.h"

namespace nutrimap {
namespace {

constexpr size_t kQuantityWidth = 4;

std::string_view RecordOfLine(const std::string& line) {
  return std::string_view(line).substr(kQuantityWidth);
}

int64_t QuantityOfLine(const std::string& line) {
  return ReadThousandths(std::string_view(line).substr(0, kQuantityWidth)) / 1000;
}

}  // namespace

std::vector<int> FittedSlots(const DietState& diet) {
  std::vector<int> slots;
  for (int slot = 0; slot < ShownLineCount(diet); ++slot)
    if (diet.DietList[slot].compare(0, kQuantityWidth, "    ") != 0) slots.push_back(slot);
  return slots;
}

std::vector<FitGoal> FitGoalsOf(const NutrientGoals& goals) {
  std::vector<FitGoal> fit;
  for (size_t k = 0; k < kNutrientNames.size(); ++k) {
    FitGoal goal{std::string(kNutrientNames[k]), k == 0 ? "kcal" : "g", goals[k], {}, {}};
    if (k == 0) {
      goal.floor = goals[k] - goals[k] * kKcalWindow / 1000;
      goal.ceiling = goals[k] + goals[k] * kKcalWindow / 1000;
    }
    fit.push_back(std::move(goal));
  }
  return fit;
}

std::optional<int64_t> RecordValueOf(std::string_view record, const FitGoal& goal) {
  const auto at = std::find(kNutrientNames.begin(), kNutrientNames.end(), goal.name);
  if (at == kNutrientNames.end()) return std::nullopt;
  return ReadThousandths(
      FieldOf(record, kFoodColumns[static_cast<size_t>(at - kNutrientNames.begin())]));
}

FitProblem FitProblemOf(const DietState& diet, const std::vector<int>& slots,
                        std::vector<FitGoal> goals, const NutrientValueOf& valueOf) {
  FitProblem problem;
  problem.goals = std::move(goals);
  for (int slot : slots) {
    const std::string& line = diet.DietList[slot];
    FitLine fit;
    fit.quantity = QuantityOfLine(line);
    for (const FitGoal& goal : problem.goals)
      fit.values.push_back(valueOf(RecordOfLine(line), goal).value_or(0));
    problem.lines.push_back(std::move(fit));
  }
  return problem;
}

void PutQuantities(DietState& diet, const std::vector<int>& slots,
                   const std::vector<int64_t>& quantities) {
  for (size_t i = 0; i < slots.size(); ++i) {
    std::string& line = diet.DietList[slots[i]];
    line.replace(0, kQuantityWidth,
                 NormalisedNumberText(std::to_string(quantities[i]), kQuantityWidth));
  }
}

std::vector<std::string> ReportionLines(DietState& diet, const std::vector<int>& slots,
                                        int64_t grams) {
  std::vector<std::string> problems;
  for (int slot : slots) {
    std::string& line = diet.DietList[slot];
    const std::string where = "line " + std::to_string(slot + 1) + ": ";
    const std::optional<Portion> portion = PortionOf(DescriptionOf(RecordOfLine(line)));
    if (!portion) {
      problems.push_back(where + "its portion gives no weight; kept as it is");
      continue;
    }
    const WorkedRecord built = RecordAtWeight(RecordOfLine(line), grams, "");
    if (built.problem) {
      problems.push_back(where + *built.problem + "; kept as it is");
      continue;
    }
    const int64_t quantity = QuantityOfLine(line);
    // The same weight in the new portions: quantity * weight / grams, half up.
    int64_t portions = (quantity * portion->grams * 2 + grams) / (grams * 2);
    if (quantity > 0) portions = std::max<int64_t>(portions, 1);
    if (portions > kMostPortions) {
      problems.push_back(where + "its weight is more than " + std::to_string(kMostPortions) +
                         " portions of " + GramsText(grams) + " g; kept as it is");
      continue;
    }
    line = NormalisedNumberText(std::to_string(portions), kQuantityWidth) + built.record;
  }
  return problems;
}

}  // namespace nutrimap
