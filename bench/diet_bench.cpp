// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How long the diet's own work takes: a full DIETFILE redraw with 20 lines (totals
// included), writing a diet file crash-safely (flushes to disk included), and reading one.
#include <benchmark/benchmark.h>

#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_screen.h"
#include "program_run.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

DietState FullDiet() {
  DietState diet;
  for (int slot = 0; slot < kShownSlots; ++slot)
    diet.DietList[slot] =
        " 125" + testing::Record("FOOD " + std::to_string(slot), "999", "1.25", "33", ".5", "12");
  return diet;
}

void BM_RedrawFullDietScreen(benchmark::State& state) {
  testing::ScriptedPlatform io;
  Console console{io.platform};
  DietState diet = FullDiet();
  for (auto _ : state) {
    RedrawDietScreen(console, diet);
    benchmark::DoNotOptimize(diet.DietTotals);
  }
}
BENCHMARK(BM_RedrawFullDietScreen);

void BM_WriteDietFile(benchmark::State& state) {
  testing::TempFolder folder;
  const DietState diet = FullDiet();
  for (auto _ : state) WriteDietFile(folder.path() / "LUNCH.DIE", diet);
}
BENCHMARK(BM_WriteDietFile)->Unit(benchmark::kMicrosecond);

void BM_ReadDietFile(benchmark::State& state) {
  testing::TempFolder folder;
  WriteDietFile(folder.path() / "LUNCH.DIE", FullDiet());
  for (auto _ : state) benchmark::DoNotOptimize(ReadDietFile(folder.path() / "LUNCH.DIE"));
}
BENCHMARK(BM_ReadDietFile);

}  // namespace
}  // namespace nutrimap
