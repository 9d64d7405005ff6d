// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The decoding of what terminals send for keys: the sequences of xterm, rxvt, the Linux
// console, tmux and screen, with and without modifiers, a lone Esc, UTF-8, and the bytes that
// mean nothing, which must be dropped without swallowing the keys after them.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace nutrimap {

void PrintTo(const DecodedKey& key, std::ostream* out) {
  switch (key.kind) {
    case DecodedKey::Kind::Mouse:
      *out << "mouse " << key.report.button << " at " << key.report.row << "," << key.report.column
           << (key.report.press ? " press" : " release");
      break;
    case DecodedKey::Kind::Named:
      *out << KeyName(key.key);
      break;
    case DecodedKey::Kind::Alt:
      *out << "Alt+" << static_cast<char>(key.character);
      break;
    case DecodedKey::Kind::PasteStart:
      *out << "paste start";
      break;
    case DecodedKey::Kind::PasteEnd:
      *out << "paste end";
      break;
    case DecodedKey::Kind::Character:
      *out << "U+" << std::hex << static_cast<uint32_t>(key.character);
      break;
  }
}

namespace {

using Keys = std::vector<DecodedKey>;

struct SequenceCase {
  const char* bytes;
  Key key;
};

TEST(KeyDecoder, CommonSequencesGiveTheirKeys) {
  const SequenceCase cases[] = {
      // Cursor keys in normal and application mode, with xterm modifiers, rxvt's forms.
      {"\x1b[A", Key::Up},
      {"\x1b[B", Key::Down},
      {"\x1b[C", Key::Right},
      {"\x1b[D", Key::Left},
      {"\x1bOA", Key::Up},
      {"\x1bOB", Key::Down},
      {"\x1bOC", Key::Right},
      {"\x1bOD", Key::Left},
      {"\x1b[1;5A", Key::Up},
      {"\x1b[1;2B", Key::Down},
      {"\x1b[1;3C", Key::Right},
      {"\x1bO5D", Key::Left},
      {"\x1b[a", Key::Up},
      {"\x1bOb", Key::Down},
      // Home and End, every way they come.
      {"\x1b[H", Key::Home},
      {"\x1bOH", Key::Home},
      {"\x1b[1~", Key::Home},
      {"\x1b[7~", Key::Home},
      {"\x1b[1;5H", Key::Home},
      {"\x1b[7^", Key::Home},
      {"\x1b[F", Key::End},
      {"\x1bOF", Key::End},
      {"\x1b[4~", Key::End},
      {"\x1b[8~", Key::End},
      {"\x1b[1;2F", Key::End},
      {"\x1b[8$", Key::End},
      // The editing keypad.
      {"\x1b[2~", Key::Ins},
      {"\x1b[3~", Key::Del},
      {"\x1b[3;5~", Key::Del},
      {"\x1b[5~", Key::PgUp},
      {"\x1b[6~", Key::PgDn},
      {"\x1b[5;2~", Key::PgUp},
      {"\x1b[6@", Key::PgDn},
      // Function keys: xterm, VT220/rxvt, the Linux console, modified.
      {"\x1bOP", Key::F1},
      {"\x1bOQ", Key::F2},
      {"\x1bOR", Key::F3},
      {"\x1bOS", Key::F4},
      {"\x1b[11~", Key::F1},
      {"\x1b[12~", Key::F2},
      {"\x1b[13~", Key::F3},
      {"\x1b[14~", Key::F4},
      {"\x1b[15~", Key::F5},
      {"\x1b[[A", Key::F1},
      {"\x1b[[B", Key::F2},
      {"\x1b[[C", Key::F3},
      {"\x1b[[D", Key::F4},
      {"\x1b[[E", Key::F5},
      {"\x1b[17~", Key::F6},
      {"\x1b[18~", Key::F7},
      {"\x1b[19~", Key::F8},
      {"\x1b[20~", Key::F9},
      {"\x1b[21~", Key::F10},
      {"\x1b[1;2P", Key::F1},
      {"\x1b[1;5S", Key::F4},
      {"\x1b[15;5~", Key::F5},
      {"\x1b[21;2~", Key::F10},
      {"\x1b[23~", Key::F11},
      {"\x1b[24~", Key::F12},
      {"\x1b[24;5~", Key::F12},
      {"\x1b[Z", Key::ShiftTab},
      {"\x1bOM", Key::Enter},
  };
  for (const SequenceCase& c : cases)
    EXPECT_EQ(DecodeKeys(c.bytes), Keys{NamedKey(c.key)}) << "sequence " << c.bytes + 1;
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  // A terminal whose description says F1 is "\x1b[11~" and Home something of its own.
  const std::vector<KeySequence> described = {
      {"\x1b[11~", Key::F1}, {"\x1b[3$", Key::Home}, {"\x7f", Key::Del}};
  EXPECT_EQ(DecodeKeys("\x1b[3$", described), Keys{NamedKey(Key::Home)});
  EXPECT_EQ(DecodeKeys("\x1b[11~", described), Keys{NamedKey(Key::F1)});
  // A sequence that does not start with Esc stays a character.
  EXPECT_EQ(DecodeKeys("\x7f", described), Keys{Character(0x7f)});
}

TEST(KeyDecoder, EscAloneIsAKeyOnceTheTerminalFallsSilent) {
  KeyDecoder decoder;
  Keys out;
  decoder.Feed(0x1b, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Timeout(out);
  EXPECT_EQ(out, Keys{NamedKey(Key::Esc)});
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, KeysAndCharactersInARow) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Key esc = Key::Esc;
  const Case cases[] = {
      {"a\x1b[B\r", {Character('a'), NamedKey(Key::Down), Character('\r')}},
      {"\x1b[6~\x1b[6~", {NamedKey(Key::PgDn), NamedKey(Key::PgDn)}},
      // Esc and a letter at once is Alt and the letter; Esc then any other character is a
      // quick typist's two keys.
      {"\x1bx", {AltKey('x')}},
      {"\x1bQ", {AltKey('Q')}},
      {"\x1b"
       "1",
       {NamedKey(esc), Character('1')}},
      {"\x1b\x1b", {NamedKey(esc), NamedKey(esc)}},
      {"\x1b\x1b[A", {NamedKey(esc), NamedKey(Key::Up)}},
      {"\x1b\r", {NamedKey(esc), Character('\r')}},
      {"\x1b[", {NamedKey(esc), Character('[')}},
      {"\x1bO", {NamedKey(esc), Character('O')}},
      // The keypad in application mode types its characters.
      {"\x1bOp\x1bOy\x1bOk\x1bOn",
       {Character('0'), Character('9'), Character('+'), Character('.')}},
      // UTF-8: the pound sign, a block, an emoji (the terminal side drops what CP437 lacks).
      {"\xc2\xa3", {Character(0xa3)}},
      {"\xe2\x96\x88z", {Character(0x2588), Character('z')}},
      {"\xf0\x9f\x98\x80", {Character(0x1f600)}},
      {"\x03\x19\t", {Character(3), Character(0x19), Character('\t')}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << "bytes " << c.bytes;
}

TEST(KeyDecoder, MouseReportsArriveAsTheyAreWithoutModifiers) {
  struct Case {
    const char* bytes;
    MouseReport report;
  };
  const Case cases[] = {
      {"\x1b[<0;12;5M", {0, 12, 5, true}},
      {"\x1b[<0;12;5m", {0, 12, 5, false}},
      {"\x1b[<64;1;1M", {64, 1, 1, true}},      // wheel up
      {"\x1b[<65;80;25M", {65, 80, 25, true}},  // wheel down
      {"\x1b[<16;3;25M", {0, 3, 25, true}},     // Ctrl+click
      {"\x1b[<2;100;40M", {2, 100, 40, true}},  // outside the screen: the front end decides
      // The old X10 form: the code, column and row as bytes plus 32, the release unnamed.
      {"\x1b[M 9%", {0, 25, 5, true}},
      {"\x1b[M#9%", {0, 25, 5, false}},
      {"\x1b[M\"x9", {2, 88, 25, true}},
      {"\x1b[M`!!", {64, 1, 1, true}},           // wheel up
      {"\x1b[Ma!!", {65, 1, 1, true}},           // wheel down
      {"\x1b[M0Y9", {0, 57, 25, true}},          // Ctrl+click, column 57 of the key bar
      {"\x1b[M \xff\xff", {0, 223, 223, true}},  // the form's farthest cell
      // urxvt's: the same code in decimal, then column and row.
      {"\x1b[32;12;5M", {0, 12, 5, true}},
      {"\x1b[35;12;5M", {0, 12, 5, false}},
      {"\x1b[97;80;25M", {65, 80, 25, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeKeys(c.bytes), Keys{Mouse(c.report)}) << "bytes " << c.bytes + 1;
  // Numbers out of range or not numbers at all: dropped, the next key kept.
  for (const char* bytes :
       {"\x1b[<0;4294967297;25M", "\x1b[<0;12;99999999999999999999M", "\x1b[<0;10000;5M",
        "\x1b[<0;0;5M", "\x1b[<0;5;0M", "\x1b[<-1;5;5M", "\x1b[<0;5M", "\x1b[<0;5;5;5M",
        "\x1b[<0;;5M", "\x1b[<128;5;5M", "\x1b[<0;+5;5M",
        // The old forms out of range: a motion, a code below 32, a column or row of 0.
        "\x1b[MC9%",
        "\x1b[M\x1f"
        "9%",
        "\x1b[M  %", "\x1b[M 9 ", "\x1b[67;12;5M", "\x1b[31;12;5M", "\x1b[32;0;5M"})
    EXPECT_EQ(DecodeKeys(std::string(bytes) + "\x1b[B"), Keys{NamedKey(Key::Down)})
        << "bytes " << bytes + 1;
}

// An old-form report's three bytes are a report's, never keys: not the space that would move
// the bar, not the Y that would answer a question, not the characters a field would take,
// even when the report comes in pieces or is cut off by silence.
TEST(KeyDecoder, AnOldMouseReportsBytesAreNeverKeys) {
  const std::string click = "\x1b[M Y9";  // a left press at row 25, column 57
  const Keys press = {Mouse({0, 57, 25, true})};
  EXPECT_EQ(DecodeKeys(click + "\x1b[M#Y9y"),
            (Keys{press[0], Mouse({0, 57, 25, false}), Character('y')}));
  KeyDecoder decoder;
  Keys out;
  for (const char byte : click) {
    decoder.Feed(static_cast<uint8_t>(byte), out);
    if (out.empty()) {
      EXPECT_TRUE(decoder.Pending());
    }
  }
  EXPECT_EQ(out, press);
  for (const std::string cut : {"\x1b[M", "\x1b[M ", "\x1b[M Y"})
    EXPECT_TRUE(DecodeKeys(cut).empty()) << "bytes " << cut.substr(1);
}

TEST(KeyDecoder, APastesTextIsCharactersBetweenItsMarks) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const DecodedKey start = PasteMark(true);
  const DecodedKey end = PasteMark(false);
  const Case cases[] = {
      {"\x1b[200~ab\x1b[201~", {start, Character('a'), Character('b'), end}},
      // Sequences and controls inside are text, Esc and all; a false end mark too.
      {"\x1b[200~\x1b[A\r\x1b[201x\x1b[201~",
       {start, Character(0x1b), Character('['), Character('A'), Character('\r'), Character(0x1b),
        Character('['), Character('2'), Character('0'), Character('1'), Character('x'), end}},
      {"\x1b[200~\xc2\xa3\x1b[201~\x1b[B", {start, Character(0xa3), end, NamedKey(Key::Down)}},
      // An end mark alone marks nothing.
      {"\x1b[201~x", {Character('x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << "bytes " << c.bytes;
  // Silence does not end a paste: the rest of it may come in a later read.
  KeyDecoder decoder;
  Keys out;
  for (const char byte : std::string("\x1b[200~a")) decoder.Feed(static_cast<uint8_t>(byte), out);
  decoder.Timeout(out);
  EXPECT_TRUE(decoder.Pasting());
  for (const char byte : std::string("\x1b[201~")) decoder.Feed(static_cast<uint8_t>(byte), out);
  EXPECT_EQ(out, (Keys{start, Character('a'), end}));
  EXPECT_FALSE(decoder.Pasting());
  // A paste whose end mark never comes ends after a long silence with what came; then keys
  // are keys again.
  out.clear();
  for (const char byte : std::string("\x1b[200~b\x1b[20"))
    decoder.Feed(static_cast<uint8_t>(byte), out);
  decoder.EndPaste(out);
  for (const char byte : std::string("\x1b[B")) decoder.Feed(static_cast<uint8_t>(byte), out);
  EXPECT_EQ(out, (Keys{start, Character('b'), Character(0x1b), Character('['), Character('2'),
                       Character('0'), end, NamedKey(Key::Down)}));
}

TEST(KeyDecoder, BytesThatMeanNothingAreDroppedAndTheNextKeyKept) {
  const char* cases[] = {
      "\x1b[25~",                                        // F13, no PC key
      "\x1b[<35;12;5M",                                  // a mouse moving without a button
      "\x1b[I",                                          // focus in
      "\x1b[27;5;9~",                                    // a modified Tab under modifyOtherKeys
      "\x1b[[Z",                                         // no Linux console key
      "\x1bOz",                                          // no keypad key
      "\x1b[1;",                                         // cut off by the next key
      "\x1b[12",                                         // cut off by the next key
      "\xc3",                                            // half a character
      "\xe2\x96",                                        // two thirds of one
      "\x80\xbf\xc0\xc1\xf5\xff",                        // bytes that never start a character
      "\xc0\xaf",                                        // an overlong '/'
      "\xed\xa0\x80",                                    // a surrogate
      "\x1b[0123456789012345678901234567890123456789~",  // longer than any key
  };
  for (const char* bytes : cases) {
    EXPECT_EQ(DecodeKeys(std::string(bytes) + "\x1b[B"), Keys{NamedKey(Key::Down)})
        << "bytes " << bytes;
  }
  // Cut off by silence, an unfinished sequence is nothing at all.
  for (const char* bytes : {"\x1b[1;", "\x1b[2", "\x1b[[", "\x1bO5", "\xe2\x96"})
    EXPECT_TRUE(DecodeKeys(bytes).empty()) << "bytes " << bytes;
}

TEST(KeyDecoder, RandomBytesNeverLeaveMoreHeldThanASequence) {
  // Whatever comes, the decoder holds a bounded tail and lets it go at the next silence,
  // after which a key decodes as usual.
  std::mt19937 random(9);
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder decoder;
    Keys out;
    const int length = static_cast<int>(random() % 64);
    for (int k = 0; k < length; ++k) {
      // Mostly the bytes that sequences are made of.
      const uint8_t byte = random() % 3 == 0
                               ? static_cast<uint8_t>(random())
                               : static_cast<uint8_t>("\x1b[O;0159~ABH"[random() % 12]);
      decoder.Feed(byte, out);
    }
    decoder.Timeout(out);
    ASSERT_FALSE(decoder.Pending());
    ASSERT_LE(out.size(), static_cast<size_t>(length) + 1);
    out.clear();
    for (const char byte : std::string("\x1b[5~")) decoder.Feed(static_cast<uint8_t>(byte), out);
    ASSERT_EQ(out, Keys{NamedKey(Key::PgUp)}) << "round " << round;
  }
}

}  // namespace
}  // namespace nutrimap
