// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit import's and export's peak memory, as the kernel counts it (the largest resident set
// of the process): an import of 100,000 and of 1,000,000 generated CSV lines, and the export of the
// food file each makes, beside a run of one line, so that what grows with the foods shows
// as bytes a food. The goal is at most 200 bytes a food for the import (its records are 80)
// and no growth for the export.
//   nutrimap_import_memory [lines ...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A line of typable description and five values, different for every n.
std::string CsvLine(long n) {
  char line[128];
  std::snprintf(
      line, sizeof line, "\"FOOD %08ld, COOKED IN OIL\",%ld,%ld.%ld,%ld.%ld,%ld.%02ld,%ld\n",
      (n * 7919) % 100'000'000, n % 900, n % 90, n % 10, n % 99, n % 7, n % 9, n % 100, n % 60);
  return line;
}

void WriteCsv(const fs::path& path, long lines) {
  std::ofstream out(path, std::ios::binary);
  out << "description,kcal,fibre,carbohydrate,fat,protein\n";
  for (long n = 0; n < lines; ++n) out << CsvLine(n);
}

struct Run {
  long peakBytes = 0;
  double seconds = 0;
  int status = -1;
};

// Runs nutrimap-kit with these arguments, its output thrown away.
Run Kit(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = NUTRIMAP_KIT;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Run run;
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakBytes = usage.ru_maxrss * 1024;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {100'000, 1'000'000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  }
  const fs::path folder =
      fs::temp_directory_path() / ("import_memory." + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string csv = (folder / "foods.csv").string();
  const std::string db = (folder / "NUTRDB").string();
  const std::string back = (folder / "back.csv").string();

  WriteCsv(csv, 1);
  std::fflush(stdout);
  const Run importBase = Kit({"import", "--force", db, csv});
  const Run exportBase = Kit({"export", "--force", db, back});
  std::printf("one line: import peak %ld KB, export peak %ld KB\n", importBase.peakBytes / 1024,
              exportBase.peakBytes / 1024);
  std::printf("%10s %10s %10s | %12s %10s %8s | %12s %10s %8s\n", "lines", "CSV MB", "NUTRDB MB",
              "import peak", "B/food", "s", "export peak", "B/food", "s");
  int failures = 0;
  for (const long lines : sizes) {
    WriteCsv(csv, lines);
    std::fflush(stdout);
    const Run in = Kit({"import", "--force", db, csv});
    const Run out = Kit({"export", "--force", db, back});
    if (in.status != 0 || out.status != 0) {
      std::printf("%10ld: nutrimap-kit failed\n", lines);
      ++failures;
      continue;
    }
    const double perFoodIn = double(in.peakBytes - importBase.peakBytes) / double(lines);
    const double perFoodOut = double(out.peakBytes - exportBase.peakBytes) / double(lines);
    std::printf("%10ld %10.1f %10.1f | %9ld KB %10.1f %8.2f | %9ld KB %10.1f %8.2f\n", lines,
                double(fs::file_size(csv)) / 1e6, double(fs::file_size(db)) / 1e6,
                in.peakBytes / 1024, perFoodIn, in.seconds, out.peakBytes / 1024, perFoodOut,
                out.seconds);
    if (perFoodIn > 200) std::printf("  import above the goal of 200 bytes a food\n");
  }
  fs::remove_all(folder);
  if (failures > 0) std::printf("%d runs of nutrimap-kit failed\n", failures);
  return failures > 0 ? 1 : 0;
}
