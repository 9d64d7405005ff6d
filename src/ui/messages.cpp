#include "ui/messages.h"

#include "ui/console.h"

namespace nutrimap {

void ShowFramedMessage(Console& console, int row, int column, std::string_view text) {
  console.UseNormal();
  console.WriteAt(row, column, " \x1A\x1A ");
  console.UseWarning();
  console.screen.Write(text);
  console.UseNormal();
  console.screen.Write(" \x1B\x1B ");
}

void Alert(Console& console) {
  for (int beep = 0; beep < 4; ++beep) {
    if (beep > 0) console.SleepSeconds(0.5);
    console.Beep();
  }
  console.EmptyKeyboard();
}

}  // namespace nutrimap
