// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The error messages of both screens: a text framed by arrow glyphs, and the alert of four
// beeps that follows each of them; a printout's failure told in that one way.
#pragma once

#include <string>
#include <string_view>

namespace nutrimap {

class Console;

// " →→ " and " ←← " in the normal colours around the text, which blinks.
void ShowFramedMessage(Console& console, int row, int column, std::string_view text);

// Four beeps half a second apart; then keys typed meanwhile are thrown away.
void Alert(Console& console);

// Why a printout failed: kPrintoutFailed, then the printer's reason where it gives one
// ("PRINTOUT COULD NOT BE WRITTEN: NO SPACE LEFT ON DEVICE").
inline constexpr std::string_view kPrintoutFailed = "PRINTOUT COULD NOT BE WRITTEN";
std::string PrintoutFailure(std::string_view reason);
// A printout's failure, the same from either screen: the reason framed in the middle of row
// 23 while the alert sounds, then row 23 cleared.
void ReportPrintoutFailure(Console& console, std::string_view reason);

}  // namespace nutrimap
