// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The program entry: answers --help and --version, takes the lock on the folder, builds
// the real platform (terminal, wall clock, printout file), runs NUTRIMAP and gives the
// terminal back to the shell. Every ending after the lock leaves through Leave(): the
// terminal restored, the final screen left on it when it holds a message the user must
// still read, the reason on standard error and the status returned.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "app/run.h"
#include "food/food_file_settings.h"
#include "platform/bundled_data.h"
#include "platform/file_printer.h"
#include "platform/instance_lock.h"
#include "platform/real_clock.h"
#include "platform/terminal.h"

#ifndef NUTRIMAP_VERSION
#error "NUTRIMAP_VERSION must give the program's version"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: nutrimap [--help | --version | -V]\n"
    "A full-screen diet planner for a terminal of at least 80 x 25 characters.\n"
    "Run it in a folder holding the food file NUTRDB; diets and PRINTOUT.TXT are kept\n"
    "in the same folder. The bottom row shows the keys; F10 (or Ctrl+C) leaves.\n";

// The arguments, before anything touches the terminal or the folder. Nothing when the
// program is to run; else the status to end with.
std::optional<int> AnswerArguments(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
  } else if (argc == 2 &&
             (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::fputs("nutrimap " NUTRIMAP_VERSION "\n", stdout);
  } else {
    if (argc == 2)
      std::fprintf(stderr, "nutrimap: unknown argument '%s'\n%s", argv[1], kUsage);
    else
      std::fprintf(stderr, "nutrimap: takes at most one argument\n%s", kUsage);
    return 2;
  }
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "nutrimap: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

// Ended on the food file's failure with no NUTRDB in the folder at all: the first start of a
// new user, who is told where the bundled foods are.
void HintBundledFoods(const nutrimap::RunResult& result) {
  struct stat info {};
  const std::string name(nutrimap::FoodFileName);
  if (result.status != 1 || !result.keepScreen || ::lstat(name.c_str(), &info) == 0 ||
      errno != ENOENT)
    return;
  std::string hint = "for the bundled foods, run 'nutrimap-kit init' in this folder";
  if (const auto bundled = nutrimap::BundledFile(nutrimap::BundledFoodFileName))
    hint += ", or copy " + bundled->string() + " here";
  std::fprintf(stderr, "nutrimap: %s\n", hint.c_str());
}

// The one way out once the lock is held: gives the terminal back (when there is one), puts
// the kept screen on the normal terminal and states the reason. The kept screen is written
// even where the terminal has no alternate screen and the drawn one stays: the shell's
// output scrolls that away, while the written copy stands just above it.
int Leave(nutrimap::Terminal* terminal, const nutrimap::RunResult& result) {
  if (terminal != nullptr) terminal->Close();
  if (result.keepScreen && terminal != nullptr) {
    const std::string text = nutrimap::KeptScreenText(result.screen, terminal->AsciiOnly());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  if (!result.reason.empty()) std::fprintf(stderr, "nutrimap: %s\n", result.reason.c_str());
  HintBundledFoods(result);
  return result.status;
}

nutrimap::RunResult Failure(const char* reason) {
  nutrimap::RunResult result;
  result.status = 1;
  result.reason = reason;
  return result;
}

int Run() {
  std::optional<nutrimap::Terminal> terminal;
  try {
    terminal.emplace();
    if (!terminal->WaitForSize())
      return Leave(&*terminal, Failure("stopped while the window was smaller than 80 x 25"));
  } catch (const std::exception& error) {
    // The terminal cleans up after itself when it cannot be set up.
    terminal.reset();
    return Leave(nullptr, Failure(error.what()));
  }
  nutrimap::WallClock clock([&terminal](std::chrono::milliseconds d) { terminal->Sleep(d); });
  nutrimap::FilePrinter printer("PRINTOUT.TXT", nullptr, {std::string(nutrimap::FoodFileName)});
  nutrimap::Platform platform{*terminal, *terminal, *terminal, clock, printer};
  const char* noColour = std::getenv("NO_COLOR");
  const nutrimap::Preferences preferences{.noColour = noColour != nullptr && *noColour != '\0'};
  try {
    return Leave(&*terminal, nutrimap::RunNutrimap(platform, ".", preferences));
  } catch (const std::bad_alloc&) {
    // What RunNutrimap could not even record as its result.
    return Leave(&*terminal, Failure("out of memory"));
  } catch (const std::exception& error) {
    return Leave(&*terminal, Failure(error.what()));
  } catch (...) {
    return Leave(&*terminal, Failure("an unexpected error"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerArguments(argc, argv)) return *status;
  // Under a file-size limit a write past it would end the program there and then, with the
  // terminal left raw; ignored, the write fails (EFBIG) and is reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  // The folder itself is locked: nothing is created, so a refused start leaves it as it was.
  nutrimap::InstanceLock lock(".");
  if (!lock.Held()) {
    std::fprintf(stderr, "nutrimap: %s\n", lock.Refusal().c_str());
    return 1;
  }
  return Run();
}
