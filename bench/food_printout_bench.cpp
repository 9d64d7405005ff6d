// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How long F5 takes to print the food list with pause off: 2,400 foods (48 pages, 3,168
// lines, a page of foods read at a time), into the printer capture (the program's own work)
// and into PRINTOUT.TXT through the real printer, which opens the file once and appends a
// page a write; beside it, the same bytes written to the file in one go, the least the
// printout could cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "food/food_file.h"
#include "food/food_printout.h"
#include "platform/file_printer.h"
#include "program_run.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

struct PrintoutFixture {
  testing::TempFolder folder;
  testing::ScriptedPlatform io;
  Console console{io.platform};
  FoodFile file;
  PrintoutFixture() {
    folder.Write("NUTRDB", testing::NumberedFoodFile(2400));
    file.Open((folder.path() / "NUTRDB").string());
  }
  void Print(Printer& printer) {
    io.keyboard.Add("Enter N");  // print, no pause
    benchmark::DoNotOptimize(PrintFoodList(console, file, printer, io.clock));
  }
};

void BM_PrintFoodListToCapture(benchmark::State& state) {
  PrintoutFixture f;
  for (auto _ : state) {
    f.io.printer.lines.clear();
    f.Print(f.io.printer);
  }
  state.counters["lines"] = static_cast<double>(f.io.printer.lines.size());
}
BENCHMARK(BM_PrintFoodListToCapture)->Unit(benchmark::kMillisecond);

void BM_PrintFoodListToPrintoutFile(benchmark::State& state) {
  PrintoutFixture f;
  const std::filesystem::path out = f.folder.path() / "PRINTOUT.TXT";
  FilePrinter printer(out.string());
  for (auto _ : state) {
    // Both this and the single write start from no file; taking the old one away (its pages
    // freed) is no part of either.
    state.PauseTiming();
    std::filesystem::remove(out);
    state.ResumeTiming();
    f.Print(printer);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(BM_PrintFoodListToPrintoutFile)->Unit(benchmark::kMillisecond);

void BM_WriteTheSameBytesAtOnce(benchmark::State& state) {
  PrintoutFixture f;
  const std::filesystem::path out = f.folder.path() / "PRINTOUT.TXT";
  {
    FilePrinter printer(out.string());
    f.Print(printer);
  }
  const std::string bytes = f.folder.Read("PRINTOUT.TXT");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(out);
    state.ResumeTiming();
    const int fd = ::open(out.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteTheSameBytesAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nutrimap
