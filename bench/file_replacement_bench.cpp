// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// What one crash-safe replacement of a food file of 2,500 records costs: streaming the
// bytes from memory, and copying them from the open old file as adding or deleting a food
// does (all before the change, one record, all after). Both include the two flushes to disk,
// which dominate. Run: cmake -DNUTRIMAP_BENCH=ON, then build/.../bench/nutrimap_bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/file_replacement.h"
#include "program_run.h"

namespace nutrimap {
namespace {

constexpr int kFoods = 2500;
constexpr off_t kRecord = 80;

void BM_ReplaceFoodFileFromMemory(benchmark::State& state) {
  testing::TempFolder folder;
  const std::string bytes = testing::NumberedFoodFile(kFoods);
  const std::string target = (folder.path() / "NUTRDB").string();
  for (auto _ : state) {
    FileReplacement replacement(target);
    replacement.Write(bytes);
    replacement.Commit();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReplaceFoodFileFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReplaceFoodFileCopyingAroundOneRecord(benchmark::State& state) {
  testing::TempFolder folder;
  const std::string bytes = testing::NumberedFoodFile(kFoods);
  folder.Write("NUTRDB", bytes);
  const std::string target = (folder.path() / "NUTRDB").string();
  const off_t middle = kFoods / 2 * kRecord;
  const off_t size = static_cast<off_t>(bytes.size());
  for (auto _ : state) {
    const int old = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    FileReplacement replacement(target);
    replacement.CopyFrom(old, 0, middle);
    replacement.Write(bytes.substr(static_cast<size_t>(middle), kRecord));
    replacement.CopyFrom(old, middle, size - middle);
    replacement.Commit();
    ::close(old);
    // Back to the first size, so every round copies the same amount.
    if (::truncate(target.c_str(), size) != 0) state.SkipWithError("truncate failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (size + kRecord)));
}
BENCHMARK(BM_ReplaceFoodFileCopyingAroundOneRecord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nutrimap
