// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The time a 2,000-character bracketed paste into the search field takes, through the real
// binary on a pseudo-terminal: from the paste's first byte written to the one error tone the
// field sounds once it has typed the whole paste (the tone comes after the last character).
// Prints the figures of a number of rounds beside the goal of one second.
//
//   nutrimap_paste_bench [rounds]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class Program {
 public:
  explicit Program(const std::filesystem::path& folder) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    child_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) throw std::runtime_error("forkpty failed");
    if (child_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::execl(NUTRIMAP_BINARY, "nutrimap", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Program() {
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
    ::close(master_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void Type(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n < 0) throw std::runtime_error("cannot write to the pseudo-terminal");
      done += static_cast<size_t>(n);
    }
  }
  // Reads the program's output until it holds the text; throws after ten seconds.
  void WaitFor(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (seen_.find(text) == std::string::npos) {
      if (Clock::now() > deadline) throw std::runtime_error("the program never showed " + text);
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) throw std::runtime_error("the program ended");
      seen_.append(buffer, static_cast<size_t>(n));
    }
    seen_.erase(0, seen_.find(text) + text.size());
  }

 private:
  pid_t child_ = -1;
  int master_ = -1;
  std::string seen_;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nutrimap-paste-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(NUTRIMAP_BUNDLED_NUTRDB, folder / "NUTRDB");
  std::vector<double> ms;
  try {
    Program program(folder);
    program.WaitFor("COLOUR DISPLAY");
    program.Type("\r");
    program.WaitFor("SELECT FOOD FROM FOODFILE");
    program.Type("\x1b[20~");  // F9
    program.WaitFor("ENTER SEARCH KEY");
    std::string text;
    while (text.size() < 2000) text += "ABCDEFGHIJKLMNOPQRST";
    const std::string paste = "\x1b[200~" + text + "\x1b[201~";
    for (int round = 0; round < rounds; ++round) {
      const auto start = Clock::now();
      program.Type(paste);
      program.WaitFor("\a");  // the paste's one tone: every character has been typed
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      program.WaitFor("\a");  // its second note
      program.Type("\x19");   // Ctrl+Y empties the field for the next round
      // The tone's last note lasts 27 ms, in which the program takes no key.
      ::usleep(100000);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nutrimap_paste_bench: %s\n", error.what());
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  std::sort(ms.begin(), ms.end());
  std::printf("2,000-character paste into the search field, %d rounds (goal: under 1000 ms)\n",
              rounds);
  std::printf("  median %8.2f ms   fastest %8.2f ms   slowest %8.2f ms\n", ms[ms.size() / 2],
              ms.front(), ms.back());
  return 0;
}
