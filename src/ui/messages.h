// The error messages of both screens: a text framed by arrow glyphs, and the alert of four
// beeps that follows each of them.
#pragma once

#include <string_view>

namespace nutrimap {

class Console;

// " →→ " and " ←← " in the normal colours around the text, which blinks.
void ShowFramedMessage(Console& console, int row, int column, std::string_view text);

// Four beeps half a second apart; then keys typed meanwhile are thrown away.
void Alert(Console& console);

}  // namespace nutrimap
