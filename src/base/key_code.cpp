// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/key_code.h"

#include <cstdint>

#include "base/cp437.h"

namespace nutrimap {

KeyCode KeyCodeOf(Key key) {
  return KeyCodeOfText(KeyTextOf(key));
}

// F1's text is NUL and 59, so its code is 255 + 59 = 314. An empty text or one longer than two
// bytes falls through to kNone.
KeyCode KeyCodeOfText(std::string_view keyText) {
  const std::string upper = UpperCase437(keyText);
  if (upper.size() == 1) return static_cast<uint8_t>(upper[0]);
  if (upper.size() == 2) return ExtendedKey(static_cast<uint8_t>(upper[1]));
  return keys::kNone;
}

// Undoes the numbering: 314 gives NUL and 59 again, while a negative code or one above 510 gives
// an empty text.
std::string KeyTextOfCode(KeyCode code) {
  if (code >= 0 && code < keys::kNone) return std::string(1, static_cast<char>(code));
  if (code > keys::kNone && code <= ExtendedKey(255)) return ExtendedKeyText(code - keys::kNone);
  return {};
}

}  // namespace nutrimap
