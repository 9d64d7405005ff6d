// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// UTF-8, the one way the program reads and writes it: the decoder behind typed input, CSV
// files and names turned into code page 437, and the encoder behind everything shown or
// written out. Only well-formed UTF-8 decodes: no overlong form, no surrogate, nothing
// beyond U+10FFFF. The code page 437 tables themselves are in cp437.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nutrimap {

enum class Utf8Status {
  Complete,    // one whole character: code and length are set
  Incomplete,  // the bytes are the right start of a character that needs more of them
  Invalid,     // the first byte starts no character from these bytes: skip `length` (1)
};

struct Utf8Char {
  Utf8Status status = Utf8Status::Invalid;
  char32_t code = 0;
  size_t length = 0;  // bytes taken: 1 to 4 when complete, all of them when incomplete
};

// The character at the start of bytes (which must not be empty). A reader of a whole text
// treats Incomplete as Invalid; a reader of a stream waits for the next byte.
Utf8Char DecodeUtf8(std::string_view bytes);

// How many bytes from the start of text are whole UTF-8 characters: text.size() when all of
// it is UTF-8, otherwise where the first byte that is not stands.
size_t Utf8Length(std::string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace nutrimap
