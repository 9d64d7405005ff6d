// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The table every key table, the terminal and the key scripts name keys through: the PC key
// texts are fixed by the keyboard the program was written for, so each is spelt out here.
#include "base/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace nutrimap {
namespace {

using namespace std::string_view_literals;

// Each row is checked in both directions: from key to text, scan code and name, and back from name
// and text to the same key. Two keys sharing a text or a name would therefore fail here.
TEST(KeyNames, EachKeyHasItsPcKeyTextAndAName) {
  struct Case {
    Key key;
    std::string_view name;
    std::string_view text;
  };
  // The sv suffix matters on the two-byte texts: they begin with a zero byte, and a view made from
  // a plain character pointer would end there and be empty.
  const Case cases[] = {
      {Key::F1, "F1", "\0\x3B"sv},
      {Key::F2, "F2", "\0\x3C"sv},
      {Key::F3, "F3", "\0\x3D"sv},
      {Key::F4, "F4", "\0\x3E"sv},
      {Key::F5, "F5", "\0\x3F"sv},
      {Key::F6, "F6", "\0\x40"sv},
      {Key::F7, "F7", "\0\x41"sv},
      {Key::F8, "F8", "\0\x42"sv},
      {Key::F9, "F9", "\0\x43"sv},
      {Key::F10, "F10", "\0\x44"sv},
      {Key::Home, "Home", "\0\x47"sv},
      {Key::Up, "Up", "\0\x48"sv},
      {Key::PgUp, "PgUp", "\0\x49"sv},
      {Key::Left, "Left", "\0\x4B"sv},
      {Key::Right, "Right", "\0\x4D"sv},
      {Key::End, "End", "\0\x4F"sv},
      {Key::Down, "Down", "\0\x50"sv},
      {Key::PgDn, "PgDn", "\0\x51"sv},
      {Key::Ins, "Ins", "\0\x52"sv},
      {Key::Del, "Del", "\0\x53"sv},
      {Key::ShiftTab, "ShiftTab", "\0\x0F"sv},
      {Key::Enter, "Enter", "\r"},
      {Key::Backspace, "Backspace", "\b"},
      {Key::Tab, "Tab", "\t"},
      {Key::Esc, "Esc", "\x1B"},
      {Key::CtrlC, "CtrlC", "\x03"},
      {Key::CtrlY, "CtrlY", "\x19"},
      {Key::Space, "Space", " "},
      {Key::F11, "F11", "\0\x85"sv},
      {Key::F12, "F12", "\0\x86"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(KeyTextOf(c.key), c.text);
    // The scan code is the second byte of a two-byte text; a one-byte text such as Enter's has
    // none and gives 0. The cast keeps F11's 0x85 at 133 where char is signed.
    EXPECT_EQ(ScanCodeOf(c.key), c.text.size() == 2 ? static_cast<unsigned char>(c.text[1]) : 0);
    EXPECT_EQ(KeyName(c.key), c.name);
    EXPECT_EQ(KeyNamed(c.name), c.key);
    EXPECT_EQ(NamedKeyOf(c.text), c.key);
  }
}

// Names match exactly, in case and length: "f10" and "Enter " with its space both miss.
TEST(KeyNames, TextsAndNamesOfNoNamedKeyGiveNothing) {
  for (std::string_view name : {"", "f10", "F13", "Ctrl+C", "A", "Enter "})
    EXPECT_FALSE(KeyNamed(name).has_value()) << name;
  // A text must match whole, so F1's two bytes with a third after them are no key, nor is Enter's
  // byte followed by a line feed.
  for (std::string_view text : {""sv, "a"sv, "\0"sv, "\0\x3B\x3B"sv, "\0\x45"sv, "\x0D\x0A"sv})
    EXPECT_FALSE(NamedKeyOf(text).has_value()) << text.size() << " bytes";
}

}  // namespace
}  // namespace nutrimap
