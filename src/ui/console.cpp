// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "ui/console.h"

namespace nutrimap {

// Hands the drawn screen to the display, and turns raw keyboard, mouse and paste input into what
// the caller can use. The waiting calls show the screen before each wait and loop until an input
// means something to their kind of reader; the polling calls go through what is waiting and return
// nothing once it runs out. Meaning makes that choice, except that FieldInput lets pastes through
// ahead of it.
void Console::Show() {
  platform_.display.Show(screen);
}

std::optional<KeyOrClick> Console::Meaning(const Input& input, Reader reader) {
  const bool wheel =
      input.mouse.button == MouseEvent::kWheelUp || input.mouse.button == MouseEvent::kWheelDown;
  switch (input.kind) {
    case Input::Kind::Key:
      return KeyOrClick{input.text};
    case Input::Kind::Mouse:
      // A field takes no mouse input, and the wheel counts only in a list.
      if (reader == Reader::Field || (wheel && reader != Reader::List)) return std::nullopt;
      if (mouseMeaning_)
        if (KeyOrClick meaning = mouseMeaning_(input.mouse, screen);
            !meaning.key.empty() || meaning.clickedRow != 0)
          return meaning;
      return std::nullopt;
    case Input::Kind::Paste:
      // Only a field takes a paste; anywhere else the whole of it earns one tone.
      ErrorTone();
      return std::nullopt;
  }
  return std::nullopt;
}

KeyOrClick Console::WaitFor(Reader reader) {
  for (;;) {
    Show();
    if (auto meaning = Meaning(platform_.keyboard.WaitInput(), reader)) return std::move(*meaning);
  }
}

std::string Console::WaitKey() {
  for (;;) {
    KeyOrClick input = WaitFor(Reader::Keys);
    // A click that only names a row has no key, so the wait goes on.
    if (!input.key.empty()) return std::move(input.key);
  }
}

void Console::WaitKeyOrPress() {
  for (;;) {
    Show();
    const Input input = platform_.keyboard.WaitInput();
    // Tested before Meaning, so a left press counts wherever it lands, even where the mouse
    // handler gives it no meaning.
    if (input.kind == Input::Kind::Mouse && input.mouse.press &&
        input.mouse.button == MouseEvent::kLeft)
      return;
    if (const auto meaning = Meaning(input, Reader::Keys); meaning && !meaning->key.empty()) return;
  }
}

KeyOrClick Console::WaitKeyOrClick() {
  return WaitFor(Reader::List);
}

std::optional<KeyOrClick> Console::PollKeyOrClick() {
  // Inputs that mean nothing (a button's release) are passed over.
  while (auto input = platform_.keyboard.PollInput())
    if (auto meaning = Meaning(*input, Reader::List)) return meaning;
  return std::nullopt;
}

std::optional<Input> Console::FieldInput(Input input) {
  // Must come before Meaning, which would answer the paste with the error tone and drop it.
  if (input.kind == Input::Kind::Paste) return input;
  if (auto meaning = Meaning(input, Reader::Field); meaning && !meaning->key.empty())
    return Input{Input::Kind::Key, std::move(meaning->key), {}};
  return std::nullopt;
}

Input Console::WaitKeyOrPaste() {
  for (;;) {
    Show();
    if (auto input = FieldInput(platform_.keyboard.WaitInput())) return std::move(*input);
  }
}

std::optional<Input> Console::PollKeyOrPaste() {
  // Passes over inputs a field cannot use, so one of them does not hide a key waiting behind it.
  while (auto input = platform_.keyboard.PollInput())
    if (auto taken = FieldInput(std::move(*input))) return taken;
  return std::nullopt;
}

void Console::EmptyKeyboard() {
  platform_.keyboard.DropWaiting();
}

void Console::ErrorTone() {
  Tone(540, 0.5);
  Tone(380, 0.5);
}

void Console::Beep() {
  Show();
  platform_.speaker.Beep();
}

void Console::Tone(int hertz, double ticks) {
  // Shown first, so that anything drawn since the last wait reaches the display before the sound
  // starts.
  Show();
  platform_.speaker.Tone(hertz, ticks);
}

void Console::SleepSeconds(double seconds) {
  // Without this, a notice drawn just before the pause would not be handed to the display until
  // after it.
  Show();
  platform_.clock.SleepSeconds(seconds);
}

}  // namespace nutrimap
