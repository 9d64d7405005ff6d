// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How long `nutrimap-kit report` takes over a week: seven diet files of 20 full lines each,
// from reading the files to the finished text, csv and html; and the numbers alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_report.h"
#include "kit/command.h"
#include "program_run.h"

namespace nutrimap {
namespace {

DietState FullDiet(int day) {
  DietState diet;
  for (int slot = 0; slot < kShownSlots; ++slot)
    diet.DietList[slot] = "  1" + std::to_string(day) +
                          testing::Record("FOOD " + std::to_string(slot) + ", DAY " +
                                              std::to_string(day) + " (1 CUP, 125G)",
                                          "999", "1.25", "33", ".5", "12");
  return diet;
}

void BM_ReportNumbersOfAWeek(benchmark::State& state) {
  std::vector<DietState> week;
  for (int day = 1; day <= 7; ++day) week.push_back(FullDiet(day));
  for (auto _ : state) {
    std::vector<DietReport> diets;
    for (const DietState& diet : week)
      diets.push_back(ReportOfDiet("DAY", diet, DailyValueGoals()));
    benchmark::DoNotOptimize(BuildReport(std::move(diets), DailyValueGoals()));
  }
}
BENCHMARK(BM_ReportNumbersOfAWeek)->Unit(benchmark::kMicrosecond);

// The whole command, files read and the layout written to a string.
void BM_ReportCommandOfAWeek(benchmark::State& state, const char* format) {
  testing::TempFolder folder;
  std::vector<std::string> args = {"report", "--format", format};
  for (int day = 1; day <= 7; ++day) {
    const std::filesystem::path path = folder.path() / ("DAY" + std::to_string(day) + ".DIE");
    WriteDietFile(path, FullDiet(day));
    args.push_back(path.string());
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    kit::CommandIo io{in, out, err};
    if (kit::RunKit(args, io) != kit::kDone) state.SkipWithError(err.str().c_str());
    bytes = out.str().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_ReportCommandOfAWeek, text, "text")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReportCommandOfAWeek, csv, "csv")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReportCommandOfAWeek, html, "html")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nutrimap
