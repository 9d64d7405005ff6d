// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The cost of the nutrient table to nutrimap-kit usda: the time and peak memory of usda over
// the shipped SR28 table (8,790 foods, 29 nutrients each), writing NUTRDB and NUTRDB.nutrients,
// beside the same run over the same table without its nutrients (a compact table of version
// 1, so no table is written), and the ratio of the two medians, which is meant to stay at
// most 1.5. Each run is a child process of its own, so its peak resident memory is its alone.
// Run: cmake -DNUTRIMAP_BENCH=ON -DCMAKE_BUILD_TYPE=Release, then bench/nutrimap_nutrient_figures
// (--quick for one run of each, or a number of runs; 11 when not given).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "child_figures.h"
#include "kit/command.h"

namespace nutrimap::kit {
namespace {

using bench::Report;

int Quietly(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CommandIo io{in, out, err};
  const int status = RunKit(args, io);
  if (status != kDone) std::fprintf(stderr, "%s", err.str().c_str());
  return status;
}

// The compact table without its nutrients, in the form of version 1: the first line names
// no nutrient, and each food's 29 nutrient fields (after its number, description and five
// values) are left out.
std::string WithoutNutrients(const std::string& table) {
  std::istringstream in(table);
  std::string line;
  std::getline(in, line);
  std::string out = "~NUTRIMAP USDA TABLE~^1\n";
  const size_t nutrients = static_cast<size_t>(std::count(line.begin(), line.end(), '^')) - 1;
  while (std::getline(in, line)) {
    // Fields split at ^ outside ~text~.
    std::vector<size_t> carets;
    bool text = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '~') text = !text;
      if (line[i] == '^' && !text) carets.push_back(i);
    }
    const size_t from = carets[6];  // the caret before the first nutrient
    const size_t to = carets.size() > 6 + nutrients ? carets[6 + nutrients] : line.size();
    out += line.substr(0, from) + line.substr(to) + "\n";
  }
  return out;
}

int Main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 1 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const std::string table = std::string(NUTRIMAP_BINARY_DIR) + "/data/usda-sr28.table";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nutrient_figures." + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ifstream in(table, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string bare = (folder / "usda-sr28-v1.table").string();
  std::ofstream(bare, std::ios::binary) << WithoutNutrients(text);
  const std::string without = (folder / "WITHOUT").string();
  const std::string with = (folder / "WITH").string();

  Report("a process that does nothing", runs, [] { return 0; });
  const bench::Medians plain = Report("usda, SR28 without nutrients: NUTRDB alone", runs, [&] {
    return Quietly({"usda", without, "--table", bare, "--force"});
  });
  const bench::Medians full = Report("usda, SR28 with nutrients: NUTRDB and its table", runs, [&] {
    return Quietly({"usda", with, "--table", table, "--force"});
  });
  Report("usda --limit 8790, without nutrients", runs, [&] {
    return Quietly({"usda", without, "--table", bare, "--limit", "8790", "--force"});
  });
  Report("usda --limit 8790, with nutrients", runs, [&] {
    return Quietly({"usda", with, "--table", table, "--limit", "8790", "--force"});
  });
  std::printf("with / without: %.2f wall, %.2f cpu (at most 1.5 wanted)\n", full.wall / plain.wall,
              full.cpu / plain.cpu);
  std::printf(
      "inputs: table %ju bytes with nutrients, %ju without; outputs: NUTRDB %ju bytes, "
      "NUTRDB.nutrients %ju bytes (of --limit 8790)\n",
      std::filesystem::file_size(table), std::filesystem::file_size(bare),
      std::filesystem::file_size(with), std::filesystem::file_size(with + ".nutrients"));
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace
}  // namespace nutrimap::kit

int main(int argc, char** argv) {
  return nutrimap::kit::Main(argc, argv);
}
