// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Code page 437, the PC character set the whole program speaks: records, diet lines and the
// screen model hold its bytes. This module converts them to Unicode for the terminal and back
// for typed input, and owns the program's notion of upper case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nutrimap {

// The Unicode code point shown for a code page 437 byte. Code 0 and 255 show as a space.
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 byte for a Unicode code point, when the code page has that character.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

// A code page 437 text as UTF-8, byte for character.
std::string Cp437ToUtf8(std::string_view cp437);
// The same appended to `out`, for a writer that gathers many lines into one buffer.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);

// A UTF-8 text as code page 437; characters the code page lacks become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// The ASCII character that stands for a code page 437 byte where the terminal cannot show
// UTF-8, one cell for one cell: printable ASCII is itself; arrows read as < > ^ v, box lines
// as - | = +, accented letters as their base letter, the pound sign as #. The full block's
// stand-in is a space, which the terminal paints in the block's colour.
char Cp437ToAscii(uint8_t code);

// Upper case as the program knows it: a-z and seven accented PC letters.
uint8_t UpperCase437(uint8_t code);
std::string UpperCase437(std::string_view text);

}  // namespace nutrimap
