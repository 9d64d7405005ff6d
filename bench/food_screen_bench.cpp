// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How long the FOODFILE screen takes for what a user does most: a full redraw of the list
// (20 record reads), a bar move within the page, a scroll, and the whole start-up on the
// scripted front end. Run: cmake -DNUTRIMAP_BENCH=ON, then build/.../bench/nutrimap_bench.
#include <benchmark/benchmark.h>

#include "food/food_file.h"
#include "food/food_list.h"
#include "program_run.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

struct ListFixture {
  testing::TempFolder folder;
  testing::ScriptedPlatform io;
  Console console{io.platform};
  FoodFile file;
  FoodListView view;
  ListFixture() {
    folder.Write("NUTRDB", testing::NumberedFoodFile(2500));
    file.Open((folder.path() / "NUTRDB").string());
  }
};

void BM_ForceRedrawFoodList(benchmark::State& state) {
  ListFixture f;
  for (auto _ : state) ForceRedrawFoodList(f.console, f.file, f.view);
}
BENCHMARK(BM_ForceRedrawFoodList);

void BM_BarDownAndUpWithinThePage(benchmark::State& state) {
  ListFixture f;
  ForceRedrawFoodList(f.console, f.file, f.view);
  for (auto _ : state) {
    ListDown(f.console, f.file, f.view);
    ListUp(f.console, f.file, f.view);
  }
}
BENCHMARK(BM_BarDownAndUpWithinThePage);

void BM_ScrollOneRecord(benchmark::State& state) {
  ListFixture f;
  f.view = {1000, 20, 99};
  ForceRedrawFoodList(f.console, f.file, f.view);
  for (auto _ : state) {
    ListDown(f.console, f.file, f.view);
    RedrawFoodList(f.console, f.file, f.view);
    if (f.view.TopRecord > 2400) f.view.TopRecord = 1000;
  }
}
BENCHMARK(BM_ScrollOneRecord);

void BM_OpenFoodFile(benchmark::State& state) {
  testing::TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(2500, 3));
  for (auto _ : state) {
    FoodFile file;
    file.Open((folder.path() / "NUTRDB").string());
    benchmark::DoNotOptimize(file.EndMarkerRecord);
  }
}
BENCHMARK(BM_OpenFoodFile);

void BM_StartUpToTheFoodScreen(benchmark::State& state) {
  testing::TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(2500));
  for (auto _ : state) {
    testing::ProgramRun run;
    RunProgram(run, folder, "Enter");
  }
}
BENCHMARK(BM_StartUpToTheFoodScreen);

}  // namespace
}  // namespace nutrimap
