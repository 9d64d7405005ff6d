// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/key_names.h"

#include <array>

namespace nutrimap {
namespace {

// A scan code of 0 marks an ordinary key, and only then is the character used, so a row fills in
// one or the other.
struct KeyRow {
  Key key;
  std::string_view name;
  int scanCode;    // extended keys: NUL and this code
  char character;  // the other keys
};

// In the order of the enumeration, so a key's row is its value.
constexpr std::array<KeyRow, 30> kKeys = {{
    {Key::F1, "F1", 59, 0},
    {Key::F2, "F2", 60, 0},
    {Key::F3, "F3", 61, 0},
    {Key::F4, "F4", 62, 0},
    {Key::F5, "F5", 63, 0},
    {Key::F6, "F6", 64, 0},
    {Key::F7, "F7", 65, 0},
    {Key::F8, "F8", 66, 0},
    {Key::F9, "F9", 67, 0},
    {Key::F10, "F10", 68, 0},
    {Key::Home, "Home", 71, 0},
    {Key::Up, "Up", 72, 0},
    {Key::PgUp, "PgUp", 73, 0},
    {Key::Left, "Left", 75, 0},
    {Key::Right, "Right", 77, 0},
    {Key::End, "End", 79, 0},
    {Key::Down, "Down", 80, 0},
    {Key::PgDn, "PgDn", 81, 0},
    {Key::Ins, "Ins", 82, 0},
    {Key::Del, "Del", 83, 0},
    {Key::ShiftTab, "ShiftTab", 15, 0},
    {Key::Enter, "Enter", 0, '\r'},
    {Key::Backspace, "Backspace", 0, '\b'},
    {Key::Tab, "Tab", 0, '\t'},
    {Key::Esc, "Esc", 0, '\x1b'},
    {Key::CtrlC, "CtrlC", 0, '\x03'},
    {Key::CtrlY, "CtrlY", 0, '\x19'},
    {Key::Space, "Space", 0, ' '},
    {Key::F11, "F11", 133, 0},
    {Key::F12, "F12", 134, 0},
}};

// Run at compile time, because RowOf uses the key's value as an index without searching. A key
// added to the enumeration needs its row at the same position and the array's size raised.
constexpr bool InEnumerationOrder() {
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (static_cast<size_t>(kKeys[i].key) != i) return false;
  return true;
}
static_assert(InEnumerationOrder());

const KeyRow& RowOf(Key key) {
  return kKeys[static_cast<size_t>(key)];
}

}  // namespace

std::string KeyTextOf(Key key) {
  const KeyRow& row = RowOf(key);
  // The NUL is built by count, since a "\0" literal converted to a string would end at once and
  // come out empty.
  if (row.scanCode != 0) return std::string(1, '\0') + static_cast<char>(row.scanCode);
  return std::string(1, row.character);
}

int ScanCodeOf(Key key) {
  return RowOf(key).scanCode;
}

// Letters side by side on a keyboard row have consecutive scan codes, so the position in the row
// is added to the row's first code: S is at 1 in the second row, giving 30 + 1 = 31. Anything but
// a letter gives 0.
int AltScanCode(char letter) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kFirstCodes[] = {16, 30, 44};
  const char capital = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
  for (size_t row = 0; row < 3; ++row)
    if (const size_t at = kRows[row].find(capital); at != std::string_view::npos)
      return kFirstCodes[row] + static_cast<int>(at);
  return 0;
}

std::string_view KeyName(Key key) {
  return RowOf(key).name;
}

// The comparison is exact, case included: "F10" is found, "f10" is not.
std::optional<Key> KeyNamed(std::string_view name) {
  for (const KeyRow& row : kKeys)
    if (row.name == name) return row.key;
  return std::nullopt;
}

// Builds each row's key text and compares whole strings, so length counts too: NUL and 72 is Up,
// but the single character 72, "H", matches no row.
std::optional<Key> NamedKeyOf(std::string_view keyText) {
  for (const KeyRow& row : kKeys)
    if (KeyTextOf(row.key) == keyText) return row.key;
  return std::nullopt;
}

}  // namespace nutrimap
