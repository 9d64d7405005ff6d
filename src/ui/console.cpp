#include "ui/console.h"

namespace nutrimap {

void Console::Show() {
  platform_.display.Show(screen);
}

std::string Console::WaitKey() {
  Show();
  return platform_.keyboard.Wait();
}

std::optional<std::string> Console::PollKey() {
  return platform_.keyboard.Poll();
}

void Console::EmptyKeyboard() {
  while (PollKey()) {
  }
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
