// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Puts the terminal back the way the shell left it on the ways out that skip the normal
// close, and on every close and stop: termination signals, caught crashes, exit(), Close()
// and the stops of job control. It owns the signal handlers and the restore bytes they write;
// the terminal front end arms it once the terminal is set up, restores through it, and
// disarms it when the terminal is closed. It also notes the tty's own signals (resize, stop,
// continue) for the front end to act on between reads.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace nutrimap {

// A terminfo capability without its padding ("$<2>"), ready to be written straight to the
// terminal: only tputs understands padding, and a signal handler cannot call tputs.
std::string StripPadding(std::string_view capability);

// Keeps the bytes that put the terminal's screen back (leave the alternate screen, plain
// attributes, visible cursor of the usual shape) and the shell's terminal modes, then catches
// every signal whose default action ends the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the
// crash signals, SIGUSR1, SIGPIPE, SIGALRM, SIGXCPU, the real-time signals...), but those the
// program was started with ignored, which stay ignored. A caught signal restores the
// terminal and ends the program with the signal's default action, so the exit status still
// tells what happened; a SIGTERM, SIGHUP or SIGINT while a file is being replaced is held
// until it is in place (ending_signals.h). SIGKILL and SIGSTOP cannot be caught: after them
// the terminal stays as the program had it (`reset` gives it back). Called again (after a
// resize) it replaces the bytes with the signals held back, so a signal meanwhile restores
// with the old bytes or the new ones, never with none or a mix. Throws std::length_error
// for more than kMaxRestoreBytes bytes rather than keeping a cut sequence.
constexpr size_t kMaxRestoreBytes = 1024;
void ArmTerminalRestore(std::string_view restoreBytes, const termios& shellModes);

// Writes the restore bytes and sets the shell's modes back, when armed. Async-signal-safe.
void RestoreTerminalNow();

// Gives the signals back their earlier handlers; the terminal has been closed normally.
void DisarmTerminalRestore();

// The tty's signals as their handlers noted them: a resize (SIGWINCH), a stop (SIGTSTP,
// SIGTTIN or SIGTTOU, the last one to come) and a continue (SIGCONT).
struct TtySignals {
  bool resized = false;
  int stop = 0;
  bool continued = false;
};
// Installs the noting handlers and blocks those signals, so they are taken only while the
// front end waits with the mask this returns (ppoll). A stop signal the program was started
// with ignored stays ignored. Safe to call again; ReleaseTtySignals undoes it.
sigset_t CatchTtySignals();
// The signals noted since the last call, cleared.
TtySignals TakeTtySignals();
void ReleaseTtySignals();

}  // namespace nutrimap
