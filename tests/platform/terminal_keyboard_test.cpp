// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Emptying the real terminal's keyboard, on a pseudo-terminal in a child process: whatever
// waits when the keyboard is emptied is gone, whether it came in the key's own read, while
// the key was being handled or during a sleep, and the key typed after it is the next one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/key_names.h"
#include "platform/terminal.h"

namespace nutrimap {
namespace {

struct Case {
  const char* name;
  bool duringSleep;       // the first key and `withKey` are typed while the program sleeps
  const char* withKey;    // typed in one go with the first key (Down)
  const char* meanwhile;  // typed once the key is taken, before the keyboard is emptied
};

// One byte from the other side, or 0 after five seconds of silence.
char Next(int fd) {
  pollfd ready{fd, POLLIN, 0};
  char byte = 0;
  if (::poll(&ready, 1, 5000) != 1 || ::read(fd, &byte, 1) != 1) return 0;
  return byte;
}

void Type(int master, const std::string& bytes) {
  if (!bytes.empty() && ::write(master, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
    throw std::runtime_error("cannot type");
}

// The child: takes a key, empties the keyboard, takes the next; says each step on `said`
// and waits on `go` where the parent types. Ends with the two key texts, a newline between.
[[noreturn]] void RunChild(const Case& c, const std::string& slave, int said, int go) {
  ::setsid();
  const int fd = ::open(slave.c_str(), O_RDWR);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(fd, TIOCSWINSZ, &size);
  ::dup2(fd, STDIN_FILENO);
  ::dup2(fd, STDOUT_FILENO);
  ::setenv("TERM", "xterm-256color", 1);
  std::string result = "set-up failed";
  try {
    Terminal terminal;
    const auto step = [&](char what) {
      (void)::write(said, &what, 1);
      (void)Next(go);
    };
    step('R');
    if (c.duringSleep) terminal.Sleep(std::chrono::milliseconds(300));
    const std::string first = terminal.Wait();
    step('K');
    if (const size_t typed = std::strlen(c.meanwhile); typed > 0) {
      // The handler is slow: what was typed meanwhile is in the terminal, and the read that
      // brought the key is long past.
      int waiting = 0;
      for (int k = 0; k < 5000 && static_cast<size_t>(waiting) < typed; ++k) {
        ::ioctl(STDIN_FILENO, FIONREAD, &waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    terminal.DropWaiting();
    step('E');
    result = first + "\n" + terminal.Wait();
    terminal.Close();
  } catch (const std::exception& error) {
    result = error.what();
  }
  (void)::write(said, result.data(), result.size());
  ::_exit(0);
}

// What the child took: the first key and the one after the emptying.
std::string KeysTaken(const Case& c) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  const std::string slave = ::ptsname(master);
  int said[2];
  int go[2];
  if (::pipe(said) != 0 || ::pipe(go) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    RunChild(c, slave, said[1], go[0]);
  }
  ::close(said[1]);
  ::close(go[0]);
  // The terminal's own output is read away so that it never fills up.
  std::thread reader([master] {
    char buffer[4096];
    for (;;) {
      pollfd ready{master, POLLIN, 0};
      if (::poll(&ready, 1, 2000) <= 0 || (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return;
      (void)::read(master, buffer, sizeof buffer);
    }
  });
  const std::string first = std::string("\x1b[B") + c.withKey;
  std::string result;
  for (const char step : {'R', 'K', 'E'}) {
    if (Next(said[0]) != step) {
      result = std::string("no step ") + step;
      break;
    }
    if (step == 'R') Type(master, first);
    if (step == 'K') Type(master, c.meanwhile);
    if (step == 'E') Type(master, "x");
    (void)::write(go[1], "g", 1);
  }
  // The rest, up to the child's end (a key text may hold a NUL).
  for (;;) {
    pollfd ready{said[0], POLLIN, 0};
    char buffer[256];
    if (::poll(&ready, 1, 5000) != 1) break;
    const ssize_t n = ::read(said[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(said[0]);
  ::close(go[1]);
  // A child that took no second key would wait for ever.
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  reader.join();
  ::close(master);
  return result;
}

TEST(TerminalKeyboard, EmptyingDropsWhateverWaitsAndKeepsTheKeyTypedAfter) {
  const Case cases[] = {
      {"nothing typed ahead", false, "", ""},
      {"typed ahead in the key's read", false, "\x1b[B\x1b[Aq", ""},
      {"typed while the key was handled", false, "", "\x1b[6~z"},
      {"both", false, "\x1b[A", "\x1b[5~"},
      {"an unfinished sequence after the key", false, "\x1b[", ""},
      {"typed during a sleep", true, "\x1b[Ay", ""},
  };
  const std::string expected = KeyTextOf(Key::Down) + "\nx";
  for (const Case& c : cases) EXPECT_EQ(KeysTaken(c), expected) << c.name;
}

}  // namespace
}  // namespace nutrimap
