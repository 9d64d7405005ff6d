// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The seams between the program and the machine. The real program gets the terminal, the
// bell, the wall clock and the printout file; tests get scripted and recording stand-ins.
// Key texts: one character, or a NUL followed by the PC scan code of an extended key. Beside
// keys the keyboard gives mouse reports and pastes, as inputs of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_text.h"
#include "platform/file_calls.h"

namespace nutrimap {

class Screen;

// Shows the screen model to the user. Called before every wait, so what the user sees is
// always the model as it stood when the program stopped to wait.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Show(const Screen& screen) = 0;
};

// A mouse report as the terminal gave it, before anyone asks what it points at: button 0-2
// left, middle, right, 64 and 65 the wheel up and down; row and column from 1, inside the
// terminal; `at` the time of the report on a steady clock, for telling double clicks.
struct MouseEvent {
  static constexpr int kLeft = 0;
  static constexpr int kWheelUp = 64;
  static constexpr int kWheelDown = 65;
  int button = kLeft;
  bool press = true;
  int row = 1;
  int column = 1;
  std::chrono::milliseconds at{0};
  bool operator==(const MouseEvent&) const = default;
};

// One thing the user did: a key (its key text), a mouse report, or a paste (the pasted
// characters in code page 437, NUL standing for one the code page lacks).
struct Input {
  enum class Kind { Key, Mouse, Paste };
  Kind kind = Kind::Key;
  std::string text;
  MouseEvent mouse{};
  bool operator==(const Input&) const = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key is pressed and returns its key text.
  virtual std::string Wait() = 0;
  // A key only when one is already waiting.
  virtual std::optional<std::string> Poll() = 0;
  // The same for every input, mouse reports and pastes too. A keyboard that has only keys
  // gives its keys.
  virtual Input WaitInput() { return {Input::Kind::Key, Wait(), {}}; }
  virtual std::optional<Input> PollInput() {
    if (auto key = Poll()) return Input{Input::Kind::Key, std::move(*key), {}};
    return std::nullopt;
  }
  // Throws away every input already waiting, as a PollInput() until nothing is left would.
  // A keyboard that knows more (the terminal: what its last read brought) may do it cheaper.
  virtual void DropWaiting() {
    while (PollInput()) {
    }
  }
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // The PC beep: 800 Hz.
  virtual void Beep() = 0;
  // A tone of the given frequency for a number of clock ticks (18.2 ticks a second).
  virtual void Tone(int hertz, double ticks) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Waits whole seconds for the pauses, half a second between the beeps of an alert.
  virtual void SleepSeconds(double seconds) = 0;
  // The time of day as a number, to seed the random colours.
  virtual uint32_t TimeOfDaySeed() = 0;
  virtual Date Today() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Gets ready for a printout of many lines (the printout file is opened once for all of
  // them). Empty when the lines may go out; else why they must not, in capitals, for the
  // user. A printer that cannot get ready says so at the first line instead.
  virtual std::string BeginPrintout() { return {}; }
  // The printout is over, however it ended.
  virtual void EndPrintout() {}
  // One printed line, code page 437 bytes. False when the printer could not take it.
  virtual bool PrintLine(const std::string& cp437) = 0;
  // A page of lines; false when the printer could not take them all. Line by line unless
  // the printer can take a page at once.
  virtual bool PrintPage(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (!PrintLine(line)) return false;
    return true;
  }
  virtual void SetWidth(int columns) = 0;
  // Why the last line or page could not be taken, in capitals for the user ("NO SPACE LEFT
  // ON DEVICE"); empty when the printer cannot tell.
  virtual std::string FailureReason() const { return {}; }
};

// One printout from its beginning to its end, ended on every way out.
class PrintoutJob {
 public:
  explicit PrintoutJob(Printer& printer) : printer_(printer), refusal_(printer.BeginPrintout()) {}
  ~PrintoutJob() { printer_.EndPrintout(); }
  PrintoutJob(const PrintoutJob&) = delete;
  PrintoutJob& operator=(const PrintoutJob&) = delete;
  // Why the printout must not go out; empty when it may.
  const std::string& Refusal() const { return refusal_; }

 private:
  Printer& printer_;
  std::string refusal_;
};

// The whole machine as the program sees it.
struct Platform {
  Display& display;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  Printer& printer;
  // The system calls behind every replacement of a whole file (saving a diet, adding or
  // deleting a food); the real ones unless a test puts failing ones in.
  FileCalls files{};
};

}  // namespace nutrimap
