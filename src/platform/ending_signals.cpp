// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/ending_signals.h"

#include <signal.h>

#include <atomic>

namespace nutrimap {
namespace {

// Changed only on the program's one thread, by its code and by the handlers that interrupt
// it, so plain signal-safe flags are enough.
volatile sig_atomic_t holders = 0;
volatile sig_atomic_t held = 0;  // the signal noted meanwhile, 0 for none

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  holders = holders + 1;
}

EndingSignalsHeld::~EndingSignalsHeld() {
  holders = holders - 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (holders != 0 || held == 0) return;
  const int signal = held;
  held = 0;
  ::raise(signal);
}

bool HoldEndingSignal(int signal) {
  if (holders == 0 || held != 0) return false;
  if (signal != SIGTERM && signal != SIGHUP && signal != SIGINT) return false;
  held = signal;
  return true;
}

}  // namespace nutrimap
