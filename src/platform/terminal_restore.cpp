// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/terminal_restore.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/ending_signals.h"
#include "platform/write_all.h"

namespace nutrimap {
namespace {

// Every signal whose default action ends the process, but the real-time ones (added at run
// time, SIGRTMIN not being a constant) and SIGKILL, which no program can catch.
constexpr std::array<int, 22> kEndingSignals = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// The signals caught: the ending ones and the real-time ones.
sigset_t CaughtSignals() {
  sigset_t caught;
  sigemptyset(&caught);
  for (const int signal : kEndingSignals) sigaddset(&caught, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&caught, signal);
  return caught;
}
constexpr std::array<int, 5> kTtySignals = {SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT};

// A signal handler can reach nothing but static storage, so this one record is the
// program's only mutable global: the restore and the notes of the tty's signals. The bytes and
// modes are only changed while the caught signals are blocked and `armed` is 0, so a handler sees
// either no record or a whole one.
struct RestoreRecord {
  std::array<char, kMaxRestoreBytes> bytes{};
  size_t length = 0;
  termios modes{};
  volatile sig_atomic_t armed = 0;
  bool handlersInstalled = false;
  bool atExitRegistered = false;
  std::array<struct sigaction, NSIG> previous{};
  std::array<bool, NSIG> installed{};  // the handler is ours (the signal was not ignored)
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t stop = 0;
  volatile sig_atomic_t continued = 0;
  bool ttyCaught = false;
  std::array<struct sigaction, kTtySignals.size()> ttyPrevious{};
  sigset_t ttyPreviousMask{};
};
RestoreRecord record;

// Holds the caught signals back for the life of the object; one that arrives meanwhile is
// delivered when the old mask returns.
class CaughtSignalsBlocked {
 public:
  CaughtSignalsBlocked() {
    const sigset_t caught = CaughtSignals();
    ::pthread_sigmask(SIG_BLOCK, &caught, &previous_);
  }
  ~CaughtSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  CaughtSignalsBlocked(const CaughtSignalsBlocked&) = delete;
  CaughtSignalsBlocked& operator=(const CaughtSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

void SetArmed(bool armed) {
  // The handler runs on this thread, so a signal fence orders the record's stores against
  // the flag as the handler sees them.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  record.armed = armed ? 1 : 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

struct sigaction Handler();

void OnSignal(int signal) {
  if (HoldEndingSignal(signal)) {
    // Noted for when the file change is done; the handler goes back in place of the default
    // action SA_RESETHAND put there, so the held signal and a second one find it.
    const struct sigaction action = Handler();
    ::sigaction(signal, &action, nullptr);
    return;
  }
  RestoreTerminalNow();
  // SA_RESETHAND has put the default action back; the signal stays blocked until this
  // handler returns, then ends the program as it would have without us.
  ::raise(signal);
}

struct sigaction Handler() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  return action;
}

void OnExit() {
  RestoreTerminalNow();
}

void OnTtySignal(int signal) {
  if (signal == SIGWINCH)
    record.resized = 1;
  else if (signal == SIGCONT)
    record.continued = 1;
  else
    record.stop = signal;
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
  // Cut bytes could leave the terminal in its alternate screen or without a cursor.
  if (restoreBytes.size() > record.bytes.size())
    throw std::length_error("the terminal's restore sequence is longer than " +
                            std::to_string(record.bytes.size()) + " bytes");
  {
    CaughtSignalsBlocked blocked;
    SetArmed(false);
    record.length = restoreBytes.size();
    std::memcpy(record.bytes.data(), restoreBytes.data(), record.length);
    record.modes = shellModes;
    SetArmed(true);
  }
  if (!record.atExitRegistered) {
    // exit() from anywhere skips the front end's close; this puts the terminal back then too.
    std::atexit(OnExit);
    record.atExitRegistered = true;
  }
  if (record.handlersInstalled) return;
  const struct sigaction action = Handler();
  const sigset_t caught = CaughtSignals();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&caught, signal) != 1) continue;
    // A signal the program was started with ignored (`trap '' HUP` in the shell that started
    // it, nohup) stays ignored: whoever started it asked for that.
    if (::sigaction(signal, nullptr, &record.previous[signal]) != 0 ||
        record.previous[signal].sa_handler == SIG_IGN)
      continue;
    record.installed[signal] = ::sigaction(signal, &action, nullptr) == 0;
  }
  record.handlersInstalled = true;
}

void RestoreTerminalNow() {
  if (!record.armed) return;
  SetArmed(false);
  const int savedErrno = errno;
  // Nothing more can be done from here when the terminal takes no bytes.
  (void)WriteAll(STDOUT_FILENO, record.bytes.data(), record.length);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &record.modes);
  errno = savedErrno;
}

void DisarmTerminalRestore() {
  SetArmed(false);
  if (!record.handlersInstalled) return;
  record.handlersInstalled = false;
  for (int signal = 1; signal < NSIG; ++signal)
    if (record.installed[signal]) {
      ::sigaction(signal, &record.previous[signal], nullptr);
      record.installed[signal] = false;
    }
}

sigset_t CatchTtySignals() {
  if (!record.ttyCaught) {
    sigset_t tty;
    sigemptyset(&tty);
    for (const int signal : kTtySignals) sigaddset(&tty, signal);
    ::pthread_sigmask(SIG_BLOCK, &tty, &record.ttyPreviousMask);
    struct sigaction action {};
    action.sa_handler = OnTtySignal;
    sigemptyset(&action.sa_mask);
    for (size_t k = 0; k < kTtySignals.size(); ++k) {
      ::sigaction(kTtySignals[k], nullptr, &record.ttyPrevious[k]);
      // A shell without job control starts its programs with the stop signals ignored.
      if (kTtySignals[k] != SIGWINCH && kTtySignals[k] != SIGCONT &&
          record.ttyPrevious[k].sa_handler == SIG_IGN)
        continue;
      ::sigaction(kTtySignals[k], &action, nullptr);
    }
    record.ttyCaught = true;
  }
  sigset_t waiting = record.ttyPreviousMask;
  for (const int signal : kTtySignals) sigdelset(&waiting, signal);
  return waiting;
}

TtySignals TakeTtySignals() {
  TtySignals noted;
  noted.resized = record.resized != 0;
  noted.stop = record.stop;
  noted.continued = record.continued != 0;
  record.resized = 0;
  record.stop = 0;
  record.continued = 0;
  return noted;
}

void ReleaseTtySignals() {
  if (!record.ttyCaught) return;
  for (size_t k = 0; k < kTtySignals.size(); ++k)
    ::sigaction(kTtySignals[k], &record.ttyPrevious[k], nullptr);
  ::pthread_sigmask(SIG_SETMASK, &record.ttyPreviousMask, nullptr);
  record.ttyCaught = false;
  TakeTtySignals();
}

}  // namespace nutrimap
