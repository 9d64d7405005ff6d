// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The keys the program names, and their names as key scripts and messages write them
// ("F10", "Down", "Enter"). Key tables, the terminal's decoding and the scripted keyboard all
// say a key through this table, never through a bare scan code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nutrimap {

enum class Key {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del,
  ShiftTab,
  Enter,
  Backspace,
  Tab,
  Esc,
  CtrlC,
  CtrlY,
  Space,
  // Keys no table takes: a field sounds its error tone for them, the DIETFILE screen beeps.
  F11,
  F12,
};

// The key text the keyboard gives for the key: NUL and the PC scan code for an extended
// key, the character itself for the others.
std::string KeyTextOf(Key key);
// The PC scan code of an extended key; 0 for a key that is an ordinary character.
int ScanCodeOf(Key key);
// The PC scan code of Alt and a letter, either case (Alt+Q 16, Alt+A 30, Alt+Z 44: the
// keyboard's rows); its key text is NUL and that code, an extended key no table names.
int AltScanCode(char letter);

std::string_view KeyName(Key key);
// The key of a name, exactly as KeyName writes it; nothing for any other text.
std::optional<Key> KeyNamed(std::string_view name);
// The named key whose key text this is; nothing for a text that is no named key.
std::optional<Key> NamedKeyOf(std::string_view keyText);

}  // namespace nutrimap
