// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The floor of a key's cost on a terminal: the least a full-screen program can do for a key
// is one read that takes it and one write that answers it. This does that and no more, on
// its standard input and output in raw mode, until the terminal goes away; the peer figures
// measure every program's CPU a key against it.
#include <termios.h>
#include <unistd.h>

int main() {
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
    ::cfmakeraw(&modes);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  char key[64];
  while (::read(STDIN_FILENO, key, sizeof key) > 0)
    if (::write(STDOUT_FILENO, "x", 1) != 1) return 1;
  return 0;
}
