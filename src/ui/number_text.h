// The one stored and shown form of every number: right-aligned text of a fixed width, no
// leading zero, no trailing decimal zeros, "0" alone for nothing. Only removes, replaces and
// adds characters; it never rounds.
#pragma once

#include <string>

namespace nutrimap {

void NormaliseNumberText(std::string& text, int width);

// The same, as a value.
inline std::string NormalisedNumberText(std::string text, int width) {
  NormaliseNumberText(text, width);
  return text;
}

}  // namespace nutrimap
