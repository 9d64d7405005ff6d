// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "app/mouse_meaning.h"

#include "base/key_names.h"

namespace nutrimap {
namespace {

constexpr int kFirstListRow = 2;
constexpr int kLastListRow = 21;

// The function key of the key bar entry under a column, when the entry shows its digit.
KeyOrClick KeyBarEntry(int column, const Screen& shown) {
  static constexpr Key kFunctionKeys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5,
                                          Key::F6, Key::F7, Key::F8, Key::F9, Key::F10};
  // Column 80 of row 25 stays unwritten: no entry reaches it.
  if (column > kColumns - 1) return {};
  const int entry = (column - 1) / 8;
  const char digit = static_cast<char>('0' + (entry + 1) % 10);
  if (shown.At(kRows, entry * 8 + 1).ch != digit) return {};
  return {KeyTextOf(kFunctionKeys[entry])};
}

}  // namespace

KeyOrClick MeaningOfMouse(const MouseEvent& event, const Screen& shown, ClickMemory& clicks) {
  if (!event.press || event.row < 1 || event.row > kRows || event.column < 1 ||
      event.column > kColumns)
    return {};
  if (event.button == MouseEvent::kWheelUp) return {KeyTextOf(Key::Up)};
  if (event.button == MouseEvent::kWheelDown) return {KeyTextOf(Key::Down)};
  if (event.button != MouseEvent::kLeft) return {};
  if (event.row == kRows) return KeyBarEntry(event.column, shown);
  if (event.row < kFirstListRow || event.row > kLastListRow) return {};
  const bool second =
      event.row == clicks.row && event.at - clicks.at <= kDoubleClickTime && event.at >= clicks.at;
  // A third press starts again with a single click.
  clicks.row = second ? 0 : event.row;
  clicks.at = event.at;
  return {{}, event.row, second};
}

}  // namespace nutrimap
