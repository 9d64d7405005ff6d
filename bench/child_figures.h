// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Figures of work run in child processes, for the programs that print them: each run in a
// process of its own, so its peak resident memory is its alone, and the median of a few runs
// printed with the range and the highest peak.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace nutrimap::bench {

struct Figure {
  double milliseconds;     // wall time
  double cpuMilliseconds;  // user and system time: steadier than the wall on a busy machine
  long peakKiB;
};

// Runs the work in a child process: its wall time and peak resident memory. A run that fails
// ends the program.
inline Figure InChild(const std::function<int()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a run failed (status %d)\n", status);
    std::exit(1);
  }
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss};
}

// The medians of the wall and the processor time of the runs.
struct Medians {
  double wall;
  double cpu;
};

// Prints the median wall time, its range, the median processor time and the highest peak of
// the runs; gives the medians.
inline Medians Report(const char* what, int runs, const std::function<int()>& work) {
  std::vector<Figure> figures;
  for (int r = 0; r < runs; ++r) figures.push_back(InChild(work));
  std::vector<double> cpu;
  long peak = 0;
  for (const Figure& figure : figures) {
    peak = std::max(peak, figure.peakKiB);
    cpu.push_back(figure.cpuMilliseconds);
  }
  std::sort(figures.begin(), figures.end(),
            [](const Figure& a, const Figure& b) { return a.milliseconds < b.milliseconds; });
  std::sort(cpu.begin(), cpu.end());
  const Medians medians{figures[figures.size() / 2].milliseconds, cpu[cpu.size() / 2]};
  std::printf("%-52s %6.0f ms median (%.0f to %.0f, %d runs), cpu %6.0f ms, peak %6ld KiB\n", what,
              medians.wall, figures.front().milliseconds, figures.back().milliseconds, runs,
              medians.cpu, peak);
  return medians;
}

}  // namespace nutrimap::bench
