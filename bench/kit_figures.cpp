// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit's figures for food files made from whole food tables: the time and the peak
// memory of `import --from sr` over USDA SR21 as published (7,413 foods, ABBREV.txt and
// WEIGHT.txt in build/sr21, put there by scripts/ensure-deps --bench) and of `usda` over the
// whole SR28 table the program ships (8,790 foods). Each run is a child process of its own, so
// its peak resident memory is its alone; beside them, a child that does nothing gives the
// floor every process starts from.
// Run: cmake -DNUTRIMAP_BENCH=ON -DCMAKE_BUILD_TYPE=Release, then bench/nutrimap_kit_figures
// (--quick for one run of each).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "child_figures.h"
#include "kit/command.h"
#include "kit/table_import.h"

namespace nutrimap::kit {
namespace {

const Command kImport = {
    "import", "",     "usage: nutrimap-kit import --from sr|off NUTRDB FILE\n", "", kImportOptions,
    "",       nullptr};

using bench::Report;

int Quietly(const std::function<int(CommandIo&)>& run) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CommandIo io{in, out, err};
  const int status = run(io);
  if (status != kDone) std::fprintf(stderr, "%s", err.str().c_str());
  return status;
}

int Main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 1 : 5;
  const std::string sr21 = std::string(NUTRIMAP_SOURCE_DIR) + "/build/sr21";
  const std::string table = std::string(NUTRIMAP_BINARY_DIR) + "/data/usda-sr28.table";
  const std::string out =
      (std::filesystem::temp_directory_path() / ("kit_figures." + std::to_string(::getpid())))
          .string();

  Report("a process that does nothing", runs, [] { return 0; });
  Report("import --from sr, SR21 (7,413 foods)", runs, [&] {
    return Quietly([&](CommandIo& io) {
      return RunImportFrom(kImport, {"--from", "sr", out, sr21, "--force"}, io).value_or(1);
    });
  });
  Report("import --from sr --portion 100g, SR21", runs, [&] {
    return Quietly([&](CommandIo& io) {
      return RunImportFrom(kImport, {"--from", "sr", out, sr21, "--portion", "100g", "--force"}, io)
          .value_or(1);
    });
  });
  Report("usda, the whole SR28 table (8,790 foods)", runs, [&] {
    return Quietly([&](CommandIo& io) {
      return RunKit({"usda", out, "--table", table, "--force"}, io);
    });
  });
  Report("usda --limit 8790 --force (every food kept)", runs, [&] {
    return Quietly([&](CommandIo& io) {
      return RunKit({"usda", out, "--table", table, "--limit", "8790", "--force"}, io);
    });
  });
  std::filesystem::remove(out);
  std::printf("inputs: SR21 ABBREV.txt %ju + WEIGHT.txt %ju bytes; SR28 table %ju bytes\n",
              std::filesystem::file_size(sr21 + "/ABBREV.txt"),
              std::filesystem::file_size(sr21 + "/WEIGHT.txt"), std::filesystem::file_size(table));
  return 0;
}

}  // namespace
}  // namespace nutrimap::kit

int main(int argc, char** argv) {
  return nutrimap::kit::Main(argc, argv);
}
