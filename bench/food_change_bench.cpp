// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How long the food file's changes and search take at 2,400 foods (the bundled list) and at
// 100,000 (the store alone, far past what the screen shows), each beside one plain copy of
// the same file (read and written once, in the same run), and printed as a ratio of it at
// the end. Adding and deleting build a whole new file and flush it, so one copy is their
// floor. Run: cmake -DNUTRIMAP_BENCH=ON, then build/.../bench/nutrimap_food_change_bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "food/food_file.h"
#include "food/food_record.h"
#include "food/food_search.h"
#include "program_run.h"

namespace nutrimap {
namespace {

// A sorted food file of n foods, "FOOD 000001" on.
std::string SortedFoodFile(long foods) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(foods + 1) * kRecordLength);
  for (long i = 1; i <= foods; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "FOOD %06ld", i);
    bytes += testing::Record(name, std::to_string(i % 1000), "1.5", "12", ".5", "3");
  }
  bytes += testing::MarkerRecord();
  return bytes;
}

struct FileFixture {
  testing::TempFolder folder;
  FoodFile file;
  std::string path;
  explicit FileFixture(long foods) : path((folder.path() / "NUTRDB").string()) {
    folder.Write("NUTRDB", SortedFoodFile(foods));
    file.Open(path);
  }
};

// The yardstick: the file read and written once through a 64 KiB buffer, as a plain copy.
// With flush, the copy is also flushed to disk, as a change must be to survive a crash.
void CopyOnce(benchmark::State& state, bool flush) {
  FileFixture f(state.range(0));
  const std::string copy = (f.folder.path() / "COPY").string();
  std::string buffer(1 << 16, '\0');
  for (auto _ : state) {
    const int in = ::open(f.path.c_str(), O_RDONLY);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ssize_t got;
    while ((got = ::read(in, buffer.data(), buffer.size())) > 0)
      if (::write(out, buffer.data(), static_cast<size_t>(got)) != got)
        state.SkipWithError("write");
    if (flush) ::fsync(out);
    ::close(out);
    ::close(in);
  }
}

void BM_CopyOnce(benchmark::State& state) {
  CopyOnce(state, false);
}
void BM_CopyOnceAndFlush(benchmark::State& state) {
  CopyOnce(state, true);
}

// Each add is undone outside the timing, so every pass works on a file of the same size.
// The new food sorts first: the search for its place then reads every record.
void BM_InsertFoodRecord(benchmark::State& state) {
  FileFixture f(state.range(0));
  const std::string food = testing::Record("APPLES");
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.file.InsertFoodRecord(food));
    state.PauseTiming();
    f.file.DeleteFoodRecord(1);
    state.ResumeTiming();
  }
}

void BM_DeleteFoodRecord(benchmark::State& state) {
  FileFixture f(state.range(0));
  const std::string first = f.file.ReadFoodRecord(1);
  for (auto _ : state) {
    f.file.DeleteFoodRecord(1);
    state.PauseTiming();
    f.file.InsertFoodRecord(first);
    state.ResumeTiming();
  }
}

void BM_SearchFood(benchmark::State& state) {
  FileFixture f(state.range(0));
  char key[32];
  std::snprintf(key, sizeof key, "FOOD %06ld", state.range(0) / 3);
  const RecordReader read = [&f](long n) { return f.file.ReadFoodRecord(n); };
  for (auto _ : state) benchmark::DoNotOptimize(SearchResult(key, f.file.EndMarkerRecord, read));
}

BENCHMARK(BM_CopyOnce)->Arg(2400)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOnceAndFlush)->Arg(2400)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertFoodRecord)->Arg(2400)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteFoodRecord)->Arg(2400)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchFood)->Arg(2400)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each change and search as a multiple of one copy.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\nTimes as a multiple of one copy of the same file (goal: at most 1.5 plain copies):\n");
    for (const char* foods : {"2400", "100000"}) {
      const auto copy = times_.find(std::string("BM_CopyOnce/") + foods);
      const auto flushed = times_.find(std::string("BM_CopyOnceAndFlush/") + foods);
      if (copy == times_.end() || flushed == times_.end()) continue;
      for (const char* name : {"BM_InsertFoodRecord", "BM_DeleteFoodRecord", "BM_SearchFood"}) {
        const auto it = times_.find(std::string(name) + "/" + foods);
        if (it == times_.end()) continue;
        std::printf(
            "  %-20s %7s foods: %9.1f us; plain copy %9.1f us, ratio %.3f; "
            "flushed copy %9.1f us, ratio %.3f\n",
            name, foods, it->second, copy->second, it->second / copy->second, flushed->second,
            it->second / flushed->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace nutrimap

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  nutrimap::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
