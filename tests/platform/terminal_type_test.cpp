// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Setting up the real terminal on a pseudo-terminal, in a child process, for each terminal
// type: the ones it cannot drive are refused with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/terminal.h"

namespace nutrimap {
namespace {

// What setting up a Terminal of that type says: "ready", or the error's text.
std::string SetUpOn(const char* term) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  const std::string slave = ::ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int said[2];
  if (::pipe(said) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    ::close(said[0]);
    ::setsid();
    const int fd = ::open(slave.c_str(), O_RDWR);
    ::ioctl(fd, TIOCSWINSZ, &size);
    ::dup2(fd, STDIN_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    ::setenv("TERM", term, 1);
    std::string text;
    try {
      Terminal terminal;
      text = "ready";
    } catch (const std::runtime_error& error) {
      text = error.what();
    }
    (void)::write(said[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(said[1]);
  // The terminal's own output goes to the master side, which must be read so it never
  // fills up.
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {said[0], POLLIN, 0}};
    if (::poll(fds, 2, 5000) <= 0) break;
    if (fds[0].revents & POLLIN) (void)::read(master, buffer, sizeof buffer);
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = ::read(said[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(said[0]);
  ::waitpid(child, nullptr, 0);
  ::close(master);
  return text;
}

TEST(TerminalType, ATerminalWithoutCursorAddressingIsRefusedLikeAnUnknownOne) {
  struct Case {
    const char* term;
    const char* said;
  };
  const Case cases[] = {
      {"vt100", "ready"},
      {"dumb", "cannot use the terminal type dumb: it cannot move the cursor"},
      {"no-such-terminal", "cannot use the terminal type no-such-terminal"},
  };
  for (const Case& c : cases) EXPECT_EQ(SetUpOn(c.term), c.said) << c.term;
}

}  // namespace
}  // namespace nutrimap
