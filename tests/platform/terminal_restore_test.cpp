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
#include <vector>

#include "kit_run.h"
#include "platform/file_replacement.h"
#include "program_run.h"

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

// The signals the injected write raises, in the child, as the new file is written.
std::vector<int> gRaised;
ssize_t RaisingWrite(int fd, const void* data, size_t length) {
  for (const int signal : gRaised) ::raise(signal);
  gRaised.clear();
  return ::write(fd, data, length);
}

TEST(TerminalRestore, ATermHupOrIntDuringAFileReplacementWaitsUntilTheNewFileIsInPlace) {
  struct Case {
    std::vector<int> raised;
    int ending;
    const char* left;  // the file's content afterwards
  };
  const Case cases[] = {
      {{SIGTERM}, SIGTERM, "new"},
      {{SIGHUP}, SIGHUP, "new"},
      {{SIGINT}, SIGINT, "new"},
      // A second one is not held: the save is given up and the old file kept.
      {{SIGTERM, SIGTERM}, SIGTERM, "old"},
      {{SIGINT, SIGTERM}, SIGTERM, "old"},
      // Only those three wait.
      {{SIGQUIT}, SIGQUIT, "old"},
      {{SIGUSR1}, SIGUSR1, "old"},
  };
  const std::string restore = "\x1b[?1049l\x1b[?25h";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "first signal " << c.raised.front() << ", " << c.raised.size() << " in all");
    const testing::TempFolder folder;
    folder.Write("LUNCH.DIE", "old");
    const std::string target = (folder.path() / "LUNCH.DIE").string();
    const ChildEnd end = RunChild(
        [&](int ready) {
          ArmTerminalRestore(restore, termios{});
          SayReady(ready);
          gRaised = c.raised;
          FileCalls calls;
          calls.write = RaisingWrite;
          {
            FileReplacement replacement(target, FileReplacement::Existing::Replace, calls);
            replacement.Write("new");
            replacement.Commit();
          }
          ::_exit(7);  // not reached: the held signal ends the child
        },
        [](pid_t) {});
    EXPECT_EQ(end.signal, c.ending);
    EXPECT_EQ(end.out, restore);
    EXPECT_EQ(folder.Read("LUNCH.DIE"), c.left);
    // Held, the signal found no temporary file left to end on.
    if (c.left == std::string("new")) {
      EXPECT_EQ(testing::NamesIn(folder), std::vector<std::string>{"LUNCH.DIE"});
    }
  }
}

TEST(TerminalRestore, ASignalIgnoredWhenTheProgramStartedStaysIgnored) {
  const std::string restore = "\x1b[?1049l";
  const ChildEnd ignored = RunChild(
      [&](int ready) {
        ::signal(SIGHUP, SIG_IGN);
        ArmTerminalRestore(restore, termios{});
        SayReady(ready);
        ::raise(SIGHUP);
        ::_exit(0);
      },
      [](pid_t) {});
  EXPECT_EQ(ignored.signal, 0);
  EXPECT_EQ(ignored.out, "");
  const ChildEnd caught = RunChild(
      [&](int ready) {
        ArmTerminalRestore(restore, termios{});
        SayReady(ready);
        ::raise(SIGHUP);
        ::_exit(0);
      },
      [](pid_t) {});
  EXPECT_EQ(caught.signal, SIGHUP);
  EXPECT_EQ(caught.out, restore);
}

}  // namespace
}  // namespace nutrimap
