// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The scripted front end: the real program's seams with a keyboard that plays a script, a
// virtual clock, a sound log and a printer capture. A script reads like
//   F4 Down Down Enter "2" Enter
// with key names (Click@5: a left press on screen row 5, column 10, a second after the last
// press; DoubleClick@5: the same 100 ms after it; Release@5: the button let go; Click@25,17:
// at row 25, column 17; Wheel@Up, Wheel@Down), Paste"text" (one paste), quoted texts (one
// key per character) and a leading + on a key or text that the user typed ahead, which
// Poll() may hand out (and the buffer-emptying discard). When the script is used up the
// keyboard throws ScriptExhausted, so no test can hang.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/screen.h"
#include "platform/seams.h"

namespace nutrimap::testing {

struct ScriptExhausted {};

// The key text of a key name ("F1", "Enter", "Up", "a", ...); throws on an unknown name.
std::string KeyText(const std::string& name);
// A readable name for a key text, for failure messages.
std::string ReadableKey(const std::string& keyText);

struct ScriptedKey {
  std::string text;  // the key text; for a click, the click's name
  bool typedAhead = false;
  std::optional<MouseEvent> click;  // its time the gap since the last press
  bool paste = false;               // the text is one paste's
};
std::vector<ScriptedKey> ParseKeyScript(const std::string& script);

class ScriptedKeyboard : public Keyboard {
 public:
  void Add(const std::string& script);
  // Keys only: a click in their place ends the run as a used-up script would.
  std::string Wait() override;
  std::optional<std::string> Poll() override;
  Input WaitInput() override;
  std::optional<Input> PollInput() override;
  size_t Remaining() const { return keys_.size(); }
  // Every key the program took, waited for or polled, in order.
  std::vector<std::string> taken;

 private:
  Input Take();

  std::deque<ScriptedKey> keys_;
  std::chrono::milliseconds now_{0};  // the time of the last click
};

struct Sound {
  int hertz;
  double ticks;  // 0 for a beep
  bool operator==(const Sound&) const = default;
};

class SoundLog : public Speaker {
 public:
  void Beep() override { sounds.push_back({800, 0}); }
  void Tone(int hertz, double ticks) override { sounds.push_back({hertz, ticks}); }
  std::vector<Sound> sounds;
};

class VirtualClock : public Clock {
 public:
  void SleepSeconds(double seconds) override {
    sleeps.push_back(seconds);
    elapsed += seconds;
  }
  uint32_t TimeOfDaySeed() override { return seed; }
  Date Today() override { return today; }
  std::vector<double> sleeps;
  double elapsed = 0;
  uint32_t seed = 12345;
  Date today{22, 12, 2026};
};

class CapturePrinter : public Printer {
 public:
  bool PrintLine(const std::string& cp437) override {
    if (failing) return false;
    lines.push_back(cp437);
    return true;
  }
  void SetWidth(int columns) override { width = columns; }
  std::vector<std::string> lines;
  int width = 80;
  bool failing = false;
};

class RecordingDisplay : public Display {
 public:
  void Show(const Screen& screen) override {
    ++shows;
    last = screen;
    if (keepAll) all.push_back(screen);
  }
  int shows = 0;
  Screen last;
  // Every screen shown, for messages that stand only while an alert sounds.
  bool keepAll = false;
  std::vector<Screen> all;
  // Whether any screen kept held the text at (row, column).
  bool Showed(int row, int column, const std::string& text) const {
    for (const Screen& s : all)
      if (s.RowText(row).compare(column - 1, text.size(), text) == 0) return true;
    return false;
  }
  // Whether any screen kept held the text anywhere on the row.
  bool ShowedOnRow(int row, const std::string& text) const {
    for (const Screen& s : all)
      if (s.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

// Seams a test puts in place of the scripted ones; those left null stay scripted.
struct StandIns {
  Display* display = nullptr;
  Keyboard* keyboard = nullptr;
  Speaker* speaker = nullptr;
  Clock* clock = nullptr;
  Printer* printer = nullptr;
};

// All of the above, wired as a Platform. The one place a Platform is put together for
// tests, so a new seam is added here and nowhere else.
struct ScriptedPlatform {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  SoundLog speaker;
  VirtualClock clock;
  CapturePrinter printer;
  // The scripted seams with some replaced, for a test that watches or feeds one of them.
  Platform With(const StandIns& standIns);
  // Set platform.files to make the program's file replacements fail.
  Platform platform = With({});
};

}  // namespace nutrimap::testing
