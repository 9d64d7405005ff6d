// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "ui/messages.h"

#include "ui/console.h"
#include "ui/screen_helpers.h"

namespace nutrimap {

// Writes an error between arrows, with the warning pair on the text alone, and for a failed
// printout keeps it on row 23 until the alert has run.
void ShowFramedMessage(Console& console, int row, int column, std::string_view text) {
  console.UseNormal();
  console.WriteAt(row, column, " \x1A\x1A ");
  console.UseWarning();
  console.screen.Write(text);
  console.UseNormal();
  console.screen.Write(" \x1B\x1B ");
}

std::string PrintoutFailure(std::string_view reason) {
  std::string text(kPrintoutFailed);
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

void ReportPrintoutFailure(Console& console, std::string_view reason) {
  // The arrows take 8 columns; the whole stands in the middle of the 80.
  constexpr size_t kWidest = 72;
  const std::string_view text = reason.substr(0, kWidest);
  ClearRow23(console);
  // A 29-character text starts at column (80 - 29 - 8) / 2 + 1 = 22; the cut to 72 keeps the
  // unsigned subtraction from wrapping.
  ShowFramedMessage(console, 23, static_cast<int>(80 - text.size() - 8) / 2 + 1, text);
  Alert(console);
  ClearRow23(console);
}

void Alert(Console& console) {
  for (int beep = 0; beep < 4; ++beep) {
    // Pauses fall only between beeps, so three of them hold the message for 1.5 seconds.
    if (beep > 0) console.SleepSeconds(0.5);
    console.Beep();
  }
  console.EmptyKeyboard();
}

}  // namespace nutrimap
