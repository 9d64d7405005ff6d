#include "platform/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nutrimap {
namespace {

constexpr std::array<int, 9> kCaughtSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                               SIGABRT, SIGBUS, SIGFPE, SIGILL};

// A signal handler can reach nothing but static storage, so this one record is the
// program's only mutable global. It is filled before the handlers go in.
struct RestoreRecord {
  std::array<char, 1024> bytes{};
  size_t length = 0;
  termios modes{};
  volatile sig_atomic_t armed = 0;
  bool handlersInstalled = false;
  bool atExitRegistered = false;
  std::array<struct sigaction, kCaughtSignals.size()> previous{};
};
RestoreRecord record;

void WriteAll(const char* data, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
}

void OnSignal(int signal) {
  RestoreTerminalNow();
  // SA_RESETHAND has put the default action back; the signal stays blocked until this
  // handler returns, then ends the program as it would have without us.
  ::raise(signal);
}

void OnExit() {
  RestoreTerminalNow();
}

}  // namespace

std::string StripPadding(std::string_view capability) {
  std::string out;
  size_t i = 0;
  while (i < capability.size()) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      const size_t close = capability.find('>', i + 2);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    out += capability[i++];
  }
  return out;
}

void ArmTerminalRestore(std::string_view restoreBytes, const termios& shellModes) {
  record.armed = 0;
  record.length = std::min(restoreBytes.size(), record.bytes.size());
  std::memcpy(record.bytes.data(), restoreBytes.data(), record.length);
  record.modes = shellModes;
  record.armed = 1;
  if (!record.atExitRegistered) {
    // exit() from anywhere skips the front end's close; this puts the terminal back then too.
    std::atexit(OnExit);
    record.atExitRegistered = true;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  if (record.handlersInstalled) return;
  for (size_t k = 0; k < kCaughtSignals.size(); ++k)
    ::sigaction(kCaughtSignals[k], &action, &record.previous[k]);
  record.handlersInstalled = true;
}

void RestoreTerminalNow() {
  if (!record.armed) return;
  record.armed = 0;
  WriteAll(record.bytes.data(), record.length);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &record.modes);
}

void DisarmTerminalRestore() {
  record.armed = 0;
  if (!record.handlersInstalled) return;
  record.handlersInstalled = false;
  for (size_t k = 0; k < kCaughtSignals.size(); ++k)
    ::sigaction(kCaughtSignals[k], &record.previous[k], nullptr);
}

}  // namespace nutrimap
