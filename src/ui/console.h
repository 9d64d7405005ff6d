// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// What every screen draws and reads through: the screen model, the colour scheme, the
// keyboard, speaker and clock, and the editor's insert mode that lasts the whole run.
// Waiting calls show the model first, so the user always sees what the program drew.
// It turns the keyboard's inputs into what its readers take: keys for every reader, clicks on
// list rows for the lists, pastes for the fields; a paste anywhere else is one error tone.
// The mouse has one rule: the wheel scrolls lists and means nothing elsewhere, a field takes
// nothing from the mouse (so nothing of it leaves a field), and any click ends a page that
// waits for any key. What a report points at is not the console's to know: the program
// tells it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/screen.h"
#include "platform/seams.h"
#include "ui/colour_scheme.h"

namespace nutrimap {

// A key, or a click on a screen row that the program's layout takes as a list row.
struct KeyOrClick {
  std::string key;     // the key text; empty for a click or for nothing
  int clickedRow = 0;  // the screen row clicked, 0 for a key
  bool doubleClick = false;
};

// What a mouse report means on the screen shown: a key, a click on a list row, or nothing.
using MouseMeaning = std::function<KeyOrClick(const MouseEvent&, const Screen&)>;

class Console {
 public:
  explicit Console(Platform& platform) : platform_(platform) {}

  Screen screen;
  ColourScheme colours = ColourScheme::ColourSet();
  bool insertMode = true;

  // The next key; mouse reports that mean no key (the wheel among them) are passed over.
  std::string WaitKey();
  // A key or a left press anywhere: for a page that any key ends.
  void WaitKeyOrPress();
  // The next key or click on a list row; the wheel is Up and Down.
  KeyOrClick WaitKeyOrClick();
  // The key or click waiting, if any; inputs before it that are neither are taken too.
  std::optional<KeyOrClick> PollKeyOrClick();
  // For a field: the next key or paste (the mouse gives a field nothing).
  Input WaitKeyOrPaste();
  // The same without waiting: the key or paste already waiting, if any.
  std::optional<Input> PollKeyOrPaste();
  // Reads inputs without waiting until none is left.
  void EmptyKeyboard();
  // Until this is set, mouse reports mean nothing.
  void SetMouseMeaning(MouseMeaning meaning) { mouseMeaning_ = std::move(meaning); }

  void Beep();
  // 540 Hz then 380 Hz, half a clock tick each: an input the program cannot use.
  void ErrorTone();
  void Tone(int hertz, double ticks);
  void SleepSeconds(double seconds);
  void Show();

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
  // Who reads: a list, a reader of keys, or a field.
  enum class Reader { List, Keys, Field };
  // A key or click from an input, for that reader; nothing for an input that is neither.
  std::optional<KeyOrClick> Meaning(const Input& input, Reader reader);
  KeyOrClick WaitFor(Reader reader);
  // A field's key or paste from an input; nothing for the rest.
  std::optional<Input> FieldInput(Input input);

  Platform& platform_;
  MouseMeaning mouseMeaning_;
};

}  // namespace nutrimap
