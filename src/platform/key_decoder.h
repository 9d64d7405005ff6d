// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends for its keys into the program's named keys and typed
// characters. It knows the common sequences of xterm, rxvt, the Linux console, tmux and
// screen, and whatever the terminal's own description adds; modifiers (Shift, Ctrl, Alt) are
// ignored, so Ctrl+Up is Up. UTF-8 becomes characters, Esc and a letter at once is Alt and
// the letter, mouse reports in the SGR and urxvt forms are read as numbers with their ranges
// checked and the old X10 form's three bytes taken whole (never as keys),
// and the text between a bracketed paste's marks is characters, whatever it holds. Pure: no
// terminal, no clock; the reader tells it when the terminal has been silent for the escape
// delay, which is what makes a lone Esc a key. Every byte fed ends as part of a key or is
// dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/key_names.h"

namespace nutrimap {

// A mouse report in the SGR form (ESC [ < button ; column ; row M, or m on release), urxvt's
// (ESC [ button+32 ; column ; row M) or X10's (ESC [ M and the three as bytes plus 32), where
// the terminal sends them: button 0-2 left, middle, right, 64 and 65 the wheel up and down;
// column and row from 1, at most kMaxMouseCoordinate (whether inside the terminal is the
// reader's to say).
struct MouseReport {
  int button = 0;
  int column = 0;
  int row = 0;
  bool press = true;
  bool operator==(const MouseReport&) const = default;
};
constexpr int kMaxMouseCoordinate = 9999;

// One thing the user did: a named key, a character as a Unicode code point, Alt and a letter,
// the mouse, or the start or end of a paste (the characters between are the pasted text).
struct DecodedKey {
  enum class Kind { Named, Character, Alt, Mouse, PasteStart, PasteEnd };
  Kind kind = Kind::Character;
  Key key = Key::Esc;
  char32_t character = 0;  // a Character's, or Alt's letter
  MouseReport report;
  bool operator==(const DecodedKey&) const = default;
};

constexpr DecodedKey NamedKey(Key key) {
  return {DecodedKey::Kind::Named, key, 0, {}};
}
constexpr DecodedKey Character(char32_t character) {
  return {DecodedKey::Kind::Character, Key::Esc, character, {}};
}
constexpr DecodedKey AltKey(char letter) {
  return {DecodedKey::Kind::Alt, Key::Esc, static_cast<char32_t>(letter), {}};
}
constexpr DecodedKey Mouse(MouseReport report) {
  return {DecodedKey::Kind::Mouse, Key::Esc, 0, report};
}
constexpr DecodedKey PasteMark(bool start) {
  return {start ? DecodedKey::Kind::PasteStart : DecodedKey::Kind::PasteEnd, Key::Esc, 0, {}};
}

struct KeySequence {
  std::string bytes;  // starts with ESC
  Key key;
};

class KeyDecoder {
 public:
  // `extra` comes before the built-in sequences, so the terminal's own description wins.
  // Sequences that do not start with ESC are left to the character path.
  explicit KeyDecoder(std::vector<KeySequence> extra = {});

  // Takes one byte; appends to `out` whatever it completes.
  void Feed(uint8_t byte, std::vector<DecodedKey>& out);
  // The terminal has said nothing more for the escape delay: an unfinished sequence ends.
  // A lone ESC is the Esc key. A paste goes on (the rest of it may be on its way), less a
  // character cut in two.
  void Timeout(std::vector<DecodedKey>& out);
  // The terminal has been silent so long inside a paste that its end mark is lost: the
  // paste ends with what came, and what follows is keys again.
  void EndPaste(std::vector<DecodedKey>& out);
  // True while bytes wait for the rest of their sequence. A paste waits for its end mark
  // without this: its text is whole characters already given out.
  bool Pending() const { return !held_.empty() || discarding_; }
  bool Pasting() const { return pasting_; }

 private:
  void FeedEscape(uint8_t byte, std::vector<DecodedKey>& out);
  void FeedUtf8(uint8_t byte, std::vector<DecodedKey>& out);
  bool LookUp(std::string_view bytes, std::vector<DecodedKey>& out) const;
  bool IsPrefix(std::string_view bytes) const;
  void FinishControlSequence(std::vector<DecodedKey>& out);
  void FeedPasted(uint8_t byte, std::vector<DecodedKey>& out);

  std::vector<KeySequence> sequences_;
  std::string held_;         // an unfinished escape sequence or UTF-8 character
  bool discarding_ = false;  // inside a sequence too long to be a key, dropped to its end
  bool pasting_ = false;     // between a paste's start and end marks
  size_t endMatched_ = 0;    // bytes of the paste's end mark seen so far
};

// The decoding of a whole byte string followed by silence: for tests and the fuzz target.
std::vector<DecodedKey> DecodeKeys(std::string_view bytes, std::vector<KeySequence> extra = {});

}  // namespace nutrimap
