// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The restore on a caught signal, run in child processes whose standard output is a pipe, so
// the bytes a signal makes the child write can be read back whole.
#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace nutrimap {
namespace {

struct ChildEnd {
  int signal = 0;  // the signal that ended the child, 0 when it exited
  std::string out;
};

// Runs `body` in a child with standard input on /dev/null (the restore sets the terminal
// modes of standard input) and standard output into a pipe. `ready` is a second pipe the
// child writes one byte to when it is ready; `poke` then runs in the parent.
template <typename Body, typename Poke>
ChildEnd RunChild(Body body, Poke poke) {
  int out[2];
  int ready[2];
  if (::pipe(out) != 0 || ::pipe(ready) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(ready[0]);
    body(ready[1]);
    ::_exit(0);
  }
  ::close(out[1]);
  ::close(ready[1]);
  char byte = 0;
  if (::read(ready[0], &byte, 1) == 1) poke(child);
  ::close(ready[0]);
  ChildEnd end;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    end.out.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

void SayReady(int fd) {
  const char byte = 'r';
  (void)::write(fd, &byte, 1);
}

TEST(TerminalRestore, ASignalWhileTheBytesAreReplacedRestoresWithOldOrNewBytesWhole) {
  // Re-arming is what every resize does. Signals land at random moments of a tight loop of
  // re-arms; each must still write one of the two sequences, whole.
  const std::string first = "\x1b[?1049l\x1b[0m\x1b[?25h";
  const std::string second = "\x1b[0m\x1b[?25h\x1b[25;1H\r\n" + std::string(40, '.');
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    const auto delay = std::chrono::microseconds(random() % 400);
    const ChildEnd end = RunChild(
        [&](int ready) {
          const termios modes{};
          ArmTerminalRestore(first, modes);
          SayReady(ready);
          for (;;) {
            ArmTerminalRestore(second, modes);
            ArmTerminalRestore(first, modes);
          }
        },
        [&](pid_t child) {
          std::this_thread::sleep_for(delay);
          ::kill(child, SIGTERM);
        });
    ASSERT_EQ(end.signal, SIGTERM) << "trial " << trial;
    ASSERT_TRUE(end.out == first || end.out == second)
        << "trial " << trial << " wrote " << end.out.size() << " bytes";
  }
}

TEST(TerminalRestore, TheLongestSequenceIsKeptWholeAndALongerOneRefused) {
  const termios modes{};
  const std::string longest(kMaxRestoreBytes, 'x');
  const ChildEnd end = RunChild(
      [&](int ready) {
        ArmTerminalRestore(longest, modes);
        SayReady(ready);
        ::raise(SIGTERM);
      },
      [](pid_t) {});
  EXPECT_EQ(end.signal, SIGTERM);
  EXPECT_EQ(end.out, longest);

  const ChildEnd refused = RunChild(
      [&](int ready) {
        try {
          ArmTerminalRestore(longest + "y", modes);
        } catch (const std::length_error&) {
          SayReady(ready);
          ::_exit(3);
        }
        ::raise(SIGTERM);
      },
      [](pid_t) {});
  EXPECT_EQ(refused.signal, 0) << "armed with the sequence cut";
  EXPECT_EQ(refused.out, "");
}

}  // namespace
}  // namespace nutrimap
