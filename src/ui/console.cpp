#include "ui/console.h"

namespace nutrimap {

void Console::Show() {
  platform_.display.Show(screen);
}

std::optional<KeyOrClick> Console::Meaning(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Key:
      return KeyOrClick{input.text};
    case Input::Kind::Mouse:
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

std::string Console::WaitKey() {
  for (;;) {
    const KeyOrClick input = WaitKeyOrClick();
    if (!input.key.empty()) return input.key;
  }
}

KeyOrClick Console::WaitKeyOrClick() {
  for (;;) {
    Show();
    if (auto meaning = Meaning(platform_.keyboard.WaitInput())) return std::move(*meaning);
  }
}

std::optional<KeyOrClick> Console::PollKeyOrClick() {
  // Inputs that mean nothing (a button's release) are passed over.
  while (auto input = platform_.keyboard.PollInput())
    if (auto meaning = Meaning(*input)) return meaning;
  return std::nullopt;
}

Input Console::WaitKeyOrPaste() {
  for (;;) {
    Show();
    Input input = platform_.keyboard.WaitInput();
    if (input.kind == Input::Kind::Paste) return input;
    if (auto meaning = Meaning(input); meaning && !meaning->key.empty())
      return {Input::Kind::Key, std::move(meaning->key), {}};
  }
}

void Console::EmptyKeyboard() {
  while (platform_.keyboard.PollInput()) {
  }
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
  Show();
  platform_.speaker.Tone(hertz, ticks);
}

void Console::SleepSeconds(double seconds) {
  Show();
  platform_.clock.SleepSeconds(seconds);
}

}  // namespace nutrimap
