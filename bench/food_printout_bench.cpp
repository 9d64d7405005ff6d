// How long F5 takes to print the food list with pause off: 2,400 foods (48 pages, 3,168
// lines, one record read per food line), into the printer capture (the program's own work)
// and into PRINTOUT.TXT through the real printer, which opens the file for every line.
#include <benchmark/benchmark.h>

#include <filesystem>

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
    std::filesystem::remove(out);
    f.Print(printer);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(BM_PrintFoodListToPrintoutFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nutrimap
