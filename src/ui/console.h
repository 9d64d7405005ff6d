// What every screen draws and reads through: the screen model, the colour scheme, the
// keyboard, speaker and clock, and the editor's insert mode that lasts the whole run.
// Waiting calls show the model first, so the user always sees what the program drew.
#pragma once

#include <optional>
#include <string>

#include "platform/seams.h"
#include "ui/colour_scheme.h"
#include "ui/screen.h"

namespace nutrimap {

class Console {
 public:
  explicit Console(Platform& platform) : platform_(platform) {}

  Screen screen;
  ColourScheme colours = ColourScheme::ColourSet();
  bool insertMode = true;

  std::string WaitKey();
  std::optional<std::string> PollKey();
  // Reads keys without waiting until none is left.
  void EmptyKeyboard();

  void Beep();
  void Tone(int hertz, double ticks);
  void SleepSeconds(double seconds);
  void Show();

  Platform& platform() { return platform_; }

  // The colour pairs of the scheme.
  void UseNormal() { screen.SetColours(colours.NormalFg, colours.NormalBg); }
  void UseReverse() { screen.SetColours(colours.ReverseFg(), colours.ReverseBg()); }
  void UseHeading() { screen.SetColours(colours.HeadingFg, colours.HeadingBg); }
  void UseKeyLabel() { screen.SetColours(colours.KeyLabelFg, colours.KeyLabelBg); }
  void UsePrompt() { screen.SetColours(colours.PromptFg, colours.PromptBg); }
  void UseWarning() { screen.SetColours(colours.WarningFg(), colours.WarningBg()); }

  // Writes a text at (row, column) in the current colours.
  void WriteAt(int row, int column, std::string_view cp437) {
    screen.Locate(row, column);
    screen.Write(cp437);
  }

 private:
  Platform& platform_;
};

}  // namespace nutrimap
