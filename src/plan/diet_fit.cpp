// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "plan/diet_fit.h"

#include <Cbc_C_Interface.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "base/counted.h"
#include "base/thousandths.h"

namespace nutrimap {
namespace {

// A bound on the search instead of a time limit, so that the same problem always ends at the
// same answer whatever the machine's load.
constexpr int kNodeLimit = 200000;
// What one percent of a goal's target costs against a change of a line's quantity by a tenth
// of itself: the goals come first, and among answers as near them the one nearest the plan.
constexpr double kCostPerPercent = 1.0;
constexpr double kCostPerLineTenth = 1.0;
constexpr double kInfinity = 1e30;

enum class Aim {
  Fit,       // the targets and the user's quantities, as doc/fit.md writes
  Feasible,  // any quantities meeting the limits
  Highest,   // the largest total of one goal
  Lowest,    // the smallest
};

struct Solved {
  bool found = false;
  bool proven = false;
  double objective = 0;
  std::vector<int64_t> quantities;
};

struct ModelDeleter {
  void operator()(Cbc_Model* model) const { Cbc_deleteModel(model); }
};

int64_t LimitValue(const FitGoal& goal, bool ceiling) {
  return ceiling ? *goal.ceiling : *goal.floor;
}

// One row: the goal's total over the quantity columns 0..n-1.
void AddTotalRow(Cbc_Model* model, const FitProblem& problem, size_t goal,
                 const std::vector<int>& extraColumns, const std::vector<double>& extraValues,
                 char sense, double rhs) {
  std::vector<int> columns;
  std::vector<double> values;
  for (size_t i = 0; i < problem.lines.size(); ++i) {
    const int64_t value = problem.lines[i].values[goal];
    if (value == 0) continue;
    columns.push_back(static_cast<int>(i));
    values.push_back(static_cast<double>(value));
  }
  columns.insert(columns.end(), extraColumns.begin(), extraColumns.end());
  values.insert(values.end(), extraValues.begin(), extraValues.end());
  Cbc_addRow(model, "", static_cast<int>(columns.size()), columns.data(), values.data(), sense,
             rhs);
}

Solved Solve(const FitProblem& problem, const std::vector<FitLimit>& limits, Aim aim,
             size_t reachGoal = 0, std::optional<double> cutoff = std::nullopt,
             std::optional<FitLimit> beyond = std::nullopt) {
  const std::unique_ptr<Cbc_Model, ModelDeleter> owner(Cbc_newModel());
  Cbc_Model* model = owner.get();
  Cbc_setLogLevel(model, 0);
  Cbc_setParameter(model, "log", "0");
  Cbc_setParameter(model, "threads", "0");
  Cbc_setParameter(model, "randomSeed", "1");
  Cbc_setParameter(model, "randomCbcSeed", "1");
  Cbc_setParameter(model, "integerTolerance", "1e-9");
  Cbc_setMaximumNodes(model, kNodeLimit);
  // An answer within the solver's own tolerance of the best is the best.
  Cbc_setAllowableGap(model, 1e-9);
  // A diet's model is a few dozen rows: CBC's presolve, cut rounds and trust in pseudo-costs
  // cost more than they save on it (measured by bench/fit_bench.cpp).
  Cbc_setParameter(model, "preprocess", "off");
  Cbc_setParameter(model, "cuts", "off");
  Cbc_setParameter(model, "trust", "0");
  Cbc_setParameter(model, "strategy", "0");

  const size_t n = problem.lines.size();
  for (size_t i = 0; i < n; ++i) {
    const FitLine& line = problem.lines[i];
    double cost = 0;
    if (aim == Aim::Highest || aim == Aim::Lowest)
      cost = static_cast<double>(line.values[reachGoal]) * (aim == Aim::Highest ? -1 : 1);
    Cbc_addCol(model, "", static_cast<double>(line.least), static_cast<double>(line.most), cost, 1,
               0, nullptr, nullptr);
  }
  int column = static_cast<int>(n);
  if (aim == Aim::Fit) {
    // x_i - over_i + under_i = q_i: over and under are how far the quantity moved.
    for (size_t i = 0; i < n; ++i) {
      const FitLine& line = problem.lines[i];
      const double cost =
          kCostPerLineTenth * 10.0 / static_cast<double>(std::max<int64_t>(line.quantity, 1));
      Cbc_addCol(model, "", 0, kInfinity, cost, 0, 0, nullptr, nullptr);
      Cbc_addCol(model, "", 0, kInfinity, cost, 0, 0, nullptr, nullptr);
      const int columns[] = {static_cast<int>(i), column, column + 1};
      const double values[] = {1, -1, 1};
      Cbc_addRow(model, "", 3, columns, values, 'E', static_cast<double>(line.quantity));
      column += 2;
    }
    // total_g - over_g + under_g = target_g, each thousandth off costing its share of 1%.
    for (size_t g = 0; g < problem.goals.size(); ++g) {
      if (!problem.goals[g].target) continue;
      const double target = static_cast<double>(*problem.goals[g].target);
      const double cost = kCostPerPercent * 100.0 / target;
      // A floor's target pays for the short side only, a ceiling's for the long side.
      const FitGoal::Aim side = problem.goals[g].aim;
      Cbc_addCol(model, "", 0, kInfinity, side == FitGoal::Aim::Under ? 0 : cost, 0, 0, nullptr,
                 nullptr);
      Cbc_addCol(model, "", 0, kInfinity, side == FitGoal::Aim::Over ? 0 : cost, 0, 0, nullptr,
                 nullptr);
      AddTotalRow(model, problem, g, {column, column + 1}, {-1, 1}, 'E', target);
      column += 2;
    }
  }
  for (const FitLimit& limit : limits)
    AddTotalRow(model, problem, limit.goal, {}, {}, limit.ceiling ? 'L' : 'G',
                static_cast<double>(LimitValue(problem.goals[limit.goal], limit.ceiling)));

  if (beyond) {
    const int64_t bound = LimitValue(problem.goals[beyond->goal], beyond->ceiling);
    AddTotalRow(model, problem, beyond->goal, {}, {}, beyond->ceiling ? 'G' : 'L',
                static_cast<double>(beyond->ceiling ? bound + 1 : bound - 1));
  }
  if (cutoff) Cbc_setCutoff(model, *cutoff);
  Cbc_solve(model);
  Solved solved;
  if (Cbc_isProvenInfeasible(model)) return solved;
  const double* solution = Cbc_bestSolution(model);
  // Under a cutoff, no solution is the answer: nothing better than it.
  if (solution == nullptr && cutoff) return solved;
  if (solution == nullptr)
    throw std::runtime_error("the solver found no quantities in " + std::to_string(kNodeLimit) +
                             " nodes");
  solved.found = true;
  solved.proven = Cbc_isProvenOptimal(model) != 0;
  solved.objective = Cbc_getObjValue(model);
  for (size_t i = 0; i < n; ++i) solved.quantities.push_back(std::llround(solution[i]));
  return solved;
}

std::vector<FitLimit> AllLimits(const FitProblem& problem) {
  std::vector<FitLimit> limits;
  for (size_t g = 0; g < problem.goals.size(); ++g) {
    if (problem.goals[g].floor) limits.push_back({g, false});
    if (problem.goals[g].ceiling) limits.push_back({g, true});
  }
  return limits;
}

std::vector<FitLimit> Without(std::vector<FitLimit> limits, size_t at) {
  limits.erase(limits.begin() + static_cast<std::ptrdiff_t>(at));
  return limits;
}

bool Meets(const FitProblem& problem, const std::vector<int64_t>& totals, const FitLimit& limit) {
  const int64_t bound = LimitValue(problem.goals[limit.goal], limit.ceiling);
  return limit.ceiling ? totals[limit.goal] <= bound : totals[limit.goal] >= bound;
}

// The solver works in doubles; its answer is checked again in whole thousandths.
void CheckExactly(const FitProblem& problem, const std::vector<int64_t>& quantities,
                  const std::vector<FitLimit>& limits) {
  const std::vector<int64_t> totals = FitTotals(problem, quantities);
  for (const FitLimit& limit : limits)
    if (!Meets(problem, totals, limit))
      throw std::runtime_error("the solver's quantities miss " + LimitText(problem, limit));
}

// Drops each limit in turn while the rest still cannot hold together: what is left is a set
// of which every limit takes part in the conflict.
std::vector<FitLimit> SmallestConflict(const FitProblem& problem, std::vector<FitLimit> limits) {
  for (size_t at = 0; at < limits.size();) {
    std::vector<FitLimit> fewer = Without(limits, at);
    if (!Solve(problem, fewer, Aim::Feasible).found)
      limits = std::move(fewer);
    else
      ++at;
  }
  return limits;
}

}  // namespace

std::vector<int64_t> FitTotals(const FitProblem& problem, const std::vector<int64_t>& quantities) {
  std::vector<int64_t> totals(problem.goals.size(), 0);
  for (size_t i = 0; i < problem.lines.size(); ++i)
    for (size_t g = 0; g < totals.size(); ++g)
      totals[g] += quantities[i] * problem.lines[i].values[g];
  return totals;
}

FitAnswer FitDiet(const FitProblem& problem, FitBinding binding) {
  const std::vector<FitLimit> limits = AllLimits(problem);
  FitAnswer answer;
  const Solved best = Solve(problem, limits, Aim::Fit);
  if (!best.found) {
    answer.status = FitAnswer::Status::NoQuantities;
    answer.conflict = SmallestConflict(problem, limits);
    if (answer.conflict.empty()) throw std::runtime_error("the lines' own bounds cannot hold");
    // Told floors first: "protein at least 50 g with sodium at most 1,500 mg".
    std::stable_partition(answer.conflict.begin(), answer.conflict.end(),
                          [](const FitLimit& limit) { return !limit.ceiling; });
    const FitLimit first = answer.conflict.front();
    const Solved reach = Solve(problem, Without(answer.conflict, 0),
                               first.ceiling ? Aim::Lowest : Aim::Highest, first.goal);
    if (!reach.found) throw std::runtime_error("the solver lost its conflict");
    answer.nearest = FitTotals(problem, reach.quantities)[first.goal];
    return answer;
  }
  CheckExactly(problem, best.quantities, limits);
  answer.proven = best.proven;
  answer.quantities = best.quantities;
  answer.totals = FitTotals(problem, best.quantities);
  const double margin = 1e-6 * (1 + std::fabs(best.objective));
  for (size_t at = 0; binding == FitBinding::Found && at < limits.size(); ++at) {
    // Binding: some quantities meeting the other limits, but not this one, would come
    // nearer. Only an answer beyond the limit can, so the search looks there alone, for one
    // better than the best by more than the solver's tolerance.
    const Solved freer =
        Solve(problem, Without(limits, at), Aim::Fit, 0, best.objective - margin, limits[at]);
    if (freer.found && freer.objective < best.objective - margin)
      answer.binding.push_back(limits[at]);
  }
  return answer;
}

std::string AmountText(int64_t thousandths) {
  const bool negative = thousandths < 0;
  const int64_t size = negative ? -thousandths : thousandths;
  const std::string plain = ThousandthsText(size % 1000);  // "0", "0.25"
  std::string text = GroupedDigits(size / 1000) + (plain == "0" ? "" : plain.substr(1));
  return negative ? "-" + text : text;
}

std::string LimitText(const FitProblem& problem, const FitLimit& limit) {
  const FitGoal& goal = problem.goals[limit.goal];
  std::string text = goal.name + (limit.ceiling ? " at most " : " at least ") +
                     AmountText(LimitValue(goal, limit.ceiling));
  if (!goal.unit.empty()) text += " " + goal.unit;
  return text;
}

std::string ConflictText(const FitProblem& problem, const FitAnswer& answer) {
  std::string text = "no quantities meet " + LimitText(problem, answer.conflict.front());
  for (size_t k = 1; k < answer.conflict.size(); ++k) {
    text += k == 1 ? " with " : k + 1 == answer.conflict.size() ? " and " : ", ";
    text += LimitText(problem, answer.conflict[k]);
  }
  const FitGoal& goal = problem.goals[answer.conflict.front().goal];
  text += ": the nearest reaches " + AmountText(answer.nearest);
  if (!goal.unit.empty()) text += " " + goal.unit;
  return text;
}

}  // namespace nutrimap

// CBC 2.10 loses a few small blocks of its own in branching (CbcModel::chooseBranch, the warm
// start it copies): the leak checker of a sanitizer build is told so, and only of frames in
// the solver's own libraries.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libCbc.so\nleak:libOsiClp.so\nleak:libClp.so\nleak:libCoinUtils.so\n";
}
#endif
