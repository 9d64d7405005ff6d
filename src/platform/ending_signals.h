// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The terminating signals a change of a file holds back: while a file is being replaced, a
// SIGTERM, SIGHUP or SIGINT is noted rather than acted on, and taken once the replacement is
// in place (or given up), so a save or a change of the food file either lands or leaves
// nothing behind. A second one meanwhile is not held: it ends the program at once, as a
// user who presses Ctrl+C twice means. Only a program whose handlers ask (terminal_restore's)
// holds anything; elsewhere the signals keep their default actions.
#pragma once

namespace nutrimap {

// Holds the signals for the life of the object; several may be alive at once. The last one
// to go takes the signal held meanwhile, through its handler.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};

// For a signal handler: whether the signal is to be held now (it is then noted, and the
// handler returns without acting); false for a signal that cannot be held, when nothing is
// holding, and for a second one. Async-signal-safe.
bool HoldEndingSignal(int signal);

}  // namespace nutrimap
