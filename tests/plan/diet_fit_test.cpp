// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The fitting of quantities against small problems whose answers were worked out by hand
// (the working is beside each case), its conflicts, and the texts it says them in.
#include "plan/diet_fit.h"

#include <gtest/gtest.h>

namespace nutrimap {
namespace {

constexpr int64_t k = 1000;  // thousandths

FitGoal Goal(std::string name, std::string unit, std::optional<int64_t> target,
             std::optional<int64_t> floor = {}, std::optional<int64_t> ceiling = {}) {
  return {std::move(name), std::move(unit), target, floor, ceiling, FitGoal::Aim::Both};
}

FitLine Line(int64_t quantity, std::vector<int64_t> values) {
  FitLine line;
  line.quantity = quantity;
  line.values = std::move(values);
  return line;
}

// Two foods, energy and protein: food A 100 kcal and 10 g a portion, food B 200 kcal and 5 g.
FitProblem TwoFoods() {
  FitProblem problem;
  problem.goals = {Goal("energy", "kcal", 1000 * k, 950 * k, 1050 * k),
                   Goal("protein", "g", 55 * k)};
  problem.lines = {Line(1, {100 * k, 10 * k}), Line(1, {200 * k, 5 * k})};
  return problem;
}

struct KnownCase {
  const char* what;
  FitProblem problem;
  std::vector<int64_t> quantities;
  std::vector<FitLimit> binding;
};

std::vector<KnownCase> KnownCases() {
  std::vector<KnownCase> cases;
  // 950 <= 100a + 200b <= 1050 leaves a + 2b = 10; a = 4, b = 3 meets both targets exactly
  // (cost of moving 3 and 2 portions from 1: 50); (2,4) is 27% off protein and costs 40 to
  // move, (6,2) 27% and 60. Without the energy limits (4,3) still costs least: no limit binds.
  cases.push_back({"two foods, two goals", TwoFoods(), {4, 3}, {}});
  // Line A kept at 2: 200 + 200b within 950..1050 leaves b = 4 alone.
  {
    FitProblem kept = TwoFoods();
    kept.lines[0].quantity = 2;
    kept.lines[0].least = kept.lines[0].most = 2;
    cases.push_back({"a kept line", kept, {2, 4}, {}});
  }
  // At most 2 of B: a + 2b = 10 gives (6,2) at 27% + 60 or (8,1) at 55% + 70. Without the
  // energy floor (4,2) would cost 20% + 9.1% + 40 = 69.1: the floor binds.
  {
    FitProblem bounded = TwoFoods();
    bounded.lines[1].most = 2;
    cases.push_back({"a bound", bounded, {6, 2}, {{0, false}}});
  }
  // Protein aims at 70 g, sodium at most 1,500 mg; A has 20 g and 600 mg, B 10 g and 100 mg,
  // the plan 3 A and 1 B (70 g but 1,900 mg). Under the ceiling: (2,3) reaches 70 g at 1,500 mg,
  // moving costs 10/3 + 20; (2,2) is 14.3% short and costs 13.3 more; nothing else nearer.
  // Without the ceiling the plan itself costs 0: the ceiling binds.
  {
    FitProblem salty;
    salty.goals = {Goal("protein", "g", 70 * k), Goal("sodium", "mg", {}, {}, 1500 * k)};
    salty.lines = {Line(3, {20 * k, 600 * k}), Line(1, {10 * k, 100 * k})};
    cases.push_back({"a ceiling that binds", salty, {2, 3}, {{1, true}}});
  }
  // A floor's target pays only when short: 3 of a 10 g food against protein aiming at 20 g
  // (Under) stays at 3; the same aiming both ways comes down to 2.
  {
    FitProblem under;
    under.goals = {Goal("protein", "g", 20 * k)};
    under.goals[0].aim = FitGoal::Aim::Under;
    under.lines = {Line(3, {10 * k})};
    cases.push_back({"a floor's target pays when short only", under, {3}, {}});
    under.goals[0].aim = FitGoal::Aim::Both;
    cases.push_back({"a target both ways", under, {2}, {}});
  }
  return cases;
}

TEST(FitDiet, SmallProblemsGiveTheAnswersWorkedOutByHand) {
  for (const KnownCase& known : KnownCases()) {
    SCOPED_TRACE(known.what);
    const FitAnswer answer = FitDiet(known.problem);
    ASSERT_EQ(answer.status, FitAnswer::Status::Fitted);
    EXPECT_TRUE(answer.proven);
    EXPECT_EQ(answer.quantities, known.quantities);
    EXPECT_EQ(answer.totals, FitTotals(known.problem, known.quantities));
    EXPECT_EQ(answer.binding, known.binding);
  }
}

TEST(FitDiet, ConflictingGoalsAreNamedWithTheNearestReach) {
  // A: 20 g protein, 600 mg sodium; B: 5 g and 400 mg; each line at least 1 portion. Under
  // 1,500 mg the most protein is 1 A and 2 B: 30 g. Energy (100 kcal each, 100 to 5,000) takes
  // no part in the conflict and is not named.
  FitProblem problem;
  problem.goals = {Goal("energy", "kcal", 1000 * k, 100 * k, 5000 * k),
                   Goal("protein", "g", 50 * k, 50 * k), Goal("sodium", "mg", {}, {}, 1500 * k)};
  problem.lines = {Line(1, {100 * k, 20 * k, 600 * k}), Line(1, {100 * k, 5 * k, 400 * k})};
  const FitAnswer answer = FitDiet(problem);
  ASSERT_EQ(answer.status, FitAnswer::Status::NoQuantities);
  EXPECT_EQ(ConflictText(problem, answer),
            "no quantities meet protein at least 50 g with sodium at most 1,500 mg: the nearest "
            "reaches 30 g");

  // One limit alone out of reach of the lines' bounds: 9,999 portions of 10 g are 99,990 g.
  FitProblem alone;
  alone.goals = {Goal("protein", "g", {}, 100000 * k)};
  alone.lines = {Line(1, {10 * k})};
  const FitAnswer far = FitDiet(alone);
  ASSERT_EQ(far.status, FitAnswer::Status::NoQuantities);
  EXPECT_EQ(ConflictText(alone, far),
            "no quantities meet protein at least 100,000 g: the nearest reaches 99,990 g");
}

TEST(FitDiet, TheSameProblemGivesTheSameAnswer) {
  // Twelve lines of values that leave many near answers: ties must fall the same way.
  FitProblem problem;
  problem.goals = {Goal("energy", "kcal", 2000 * k, 1900 * k, 2100 * k), Goal("fibre", "g", 28 * k),
                   Goal("protein", "g", 50 * k), Goal("fat", "g", 78 * k)};
  for (int64_t i = 0; i < 12; ++i)
    problem.lines.push_back(
        Line(1 + i % 3, {(50 + 37 * i % 200) * k, (i % 5) * k, (3 + i % 7) * k, (i % 4) * k}));
  const FitAnswer first = FitDiet(problem);
  const FitAnswer second = FitDiet(problem);
  ASSERT_EQ(first.status, FitAnswer::Status::Fitted);
  EXPECT_EQ(first.quantities, second.quantities);
  EXPECT_EQ(first.binding, second.binding);
}

TEST(FitDiet, AmountsAndLimitsReadAsWords) {
  const struct {
    int64_t thousandths;
    const char* text;
  } amounts[] = {{0, "0"},
                 {500, "0.5"},
                 {41250, "41.25"},
                 {1500000, "1,500"},
                 {1234567890, "1,234,567.89"},
                 {-2500, "-2.5"}};
  for (const auto& amount : amounts) EXPECT_EQ(AmountText(amount.thousandths), amount.text);
  const FitProblem problem = TwoFoods();
  EXPECT_EQ(LimitText(problem, {0, false}), "energy at least 950 kcal");
  EXPECT_EQ(LimitText(problem, {0, true}), "energy at most 1,050 kcal");
}

}  // namespace
}  // namespace nutrimap
