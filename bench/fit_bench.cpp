// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How long nutrimap-kit fit's solving takes for a full diet: 20 lines against 30 goals (the
// food record's five values and 25 of the nutrient table's), a third of them with a floor or
// a ceiling that holds the answer back, the rest targets. Run it on one core:
//   taskset -c 0 build/bench/bench/nutrimap_fit_bench
#include <benchmark/benchmark.h>

#include <random>

#include "plan/diet_fit.h"

namespace nutrimap {
namespace {

FitProblem FullDay() {
  std::mt19937 random(23);  // the same problem every run
  std::uniform_int_distribution<int64_t> value(0, 400000);
  FitProblem problem;
  for (int i = 0; i < 20; ++i) {
    FitLine line;
    line.quantity = 1 + i % 3;
    for (int g = 0; g < 30; ++g) line.values.push_back(value(random));
    problem.lines.push_back(line);
  }
  // Targets near what 2 portions of every line give; floors and ceilings near the targets.
  for (int g = 0; g < 30; ++g) {
    int64_t sum = 0;
    for (const FitLine& line : problem.lines) sum += 2 * line.values[g];
    FitGoal goal{"nutrient " + std::to_string(g), "g", sum, {}, {}, FitGoal::Aim::Both};
    if (g == 0) {
      goal.floor = sum * 95 / 100;
      goal.ceiling = sum * 105 / 100;
    } else if (g % 3 == 1) {
      goal.floor = sum * 9 / 10;
    } else if (g % 3 == 2) {
      goal.ceiling = sum * 11 / 10;
    }
    if (g >= 5) goal.aim = g % 2 == 0 ? FitGoal::Aim::Under : FitGoal::Aim::Over;
    problem.goals.push_back(goal);
  }
  return problem;
}

void BM_Fit20LinesTo30Goals(benchmark::State& state) {
  const FitProblem problem = FullDay();
  size_t binding = 0;
  for (auto _ : state) {
    const FitAnswer answer = FitDiet(problem);
    if (answer.status != FitAnswer::Status::Fitted) state.SkipWithError("no quantities");
    binding = answer.binding.size();
    benchmark::DoNotOptimize(answer);
  }
  state.counters["limits"] = 20;
  state.counters["binding"] = static_cast<double>(binding);
}
BENCHMARK(BM_Fit20LinesTo30Goals)->Unit(benchmark::kMillisecond);

// The answer alone, without the search for the limits that bind.
void BM_Fit20LinesTo30GoalsAnswerAlone(benchmark::State& state) {
  const FitProblem problem = FullDay();
  for (auto _ : state) benchmark::DoNotOptimize(FitDiet(problem, FitBinding::Skipped));
}
BENCHMARK(BM_Fit20LinesTo30GoalsAnswerAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nutrimap
