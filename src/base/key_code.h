// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Key codes: one key press as an integer, the form the field editor and its callers compare.
// 0-254 is an ordinary key (its character after upper-casing), 255 is no key, and 255 plus
// the scan code is an extended key (the key text NUL + scan code). This module converts key
// texts to codes and back.
#pragma once

#include <string>
#include <string_view>

#include "base/key_names.h"

namespace nutrimap {

using KeyCode = int;

// The code of an extended key from its PC scan code.
constexpr KeyCode ExtendedKey(int scanCode) {
  return 255 + scanCode;
}

// The key text of an extended key: a NUL, then the scan code.
inline std::string ExtendedKeyText(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// The code of a named key.
KeyCode KeyCodeOf(Key key);

// The codes the editor and its callers compare, taken from the table of named keys.
namespace keys {
inline constexpr KeyCode kNone = 255;
inline const KeyCode kBackspace = KeyCodeOf(Key::Backspace);
inline const KeyCode kTab = KeyCodeOf(Key::Tab);
inline const KeyCode kEnter = KeyCodeOf(Key::Enter);
inline const KeyCode kCtrlY = KeyCodeOf(Key::CtrlY);
inline const KeyCode kShiftTab = KeyCodeOf(Key::ShiftTab);
inline const KeyCode kHome = KeyCodeOf(Key::Home);
inline const KeyCode kUp = KeyCodeOf(Key::Up);
inline const KeyCode kLeft = KeyCodeOf(Key::Left);
inline const KeyCode kRight = KeyCodeOf(Key::Right);
inline const KeyCode kEnd = KeyCodeOf(Key::End);
inline const KeyCode kIns = KeyCodeOf(Key::Ins);
inline const KeyCode kDel = KeyCodeOf(Key::Del);
}  // namespace keys

// The code of a key text: the whole text is upper-cased first, the scan-code byte of an
// extended key included (so Ctrl+Left, scan code 115 "s", arrives as Del). A text that is
// neither one character nor two gives kNone.
KeyCode KeyCodeOfText(std::string_view keyText);

// The key text of a code, the form the editor's exit-key lists are written in. kNone has none.
// A typed character 255 has the code kNone: the editor cannot tell it from no key.
std::string KeyTextOfCode(KeyCode code);

}  // namespace nutrimap
