// The program entry: takes the folder's instance lock, builds the real platform (terminal,
// wall clock, printout file), runs NUTRIMAP and gives the terminal back to the shell, leaving
// on it the final screen when that screen holds a message the user must still read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/run.h"
#include "platform/file_printer.h"
#include "platform/instance_lock.h"
#include "platform/real_clock.h"
#include "platform/terminal.h"
#include "ui/program_end.h"

namespace {

constexpr const char* kLockFile = "NUTRIMAP.LCK";

// Tells a lock held by another copy from a folder where the lock file cannot be made.
bool LockFileUsable() {
  const int fd = ::open(kLockFile, O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int Run() {
  nutrimap::Terminal terminal;
  nutrimap::WallClock clock([&terminal](std::chrono::milliseconds d) { terminal.Sleep(d); });
  nutrimap::FilePrinter printer;
  nutrimap::Platform platform{terminal, terminal, terminal, clock, printer};
  nutrimap::RunResult result = nutrimap::RunNutrimap(platform, ".");
  terminal.Close();
  if (result.keepScreen) {
    const std::string text = nutrimap::KeptScreenText(result.screen);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  if (!result.reason.empty()) std::fprintf(stderr, "nutrimap: %s\n", result.reason.c_str());
  return result.status;
}

}  // namespace

int main() {
  nutrimap::InstanceLock lock(kLockFile);
  if (!lock.Held()) {
    std::fputs(LockFileUsable()
                   ? "nutrimap: another NUTRIMAP is already running in this folder\n"
                   : "nutrimap: cannot create the lock file NUTRIMAP.LCK in this folder\n",
               stderr);
    return 1;
  }
  try {
    return Run();
  } catch (const nutrimap::ProgramEnd& end) {
    // The terminal was closed while the exception left Run().
    return end.status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nutrimap: %s\n", error.what());
    return 2;
  }
}
