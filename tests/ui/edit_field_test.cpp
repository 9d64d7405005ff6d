// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "ui/edit_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/char_sets.h"
#include "base/key_code.h"
#include "scripted_platform.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

using namespace std::string_view_literals;

// Passes the script's keys on, keeping the screen as it stood each time a key was awaited
// (frame i is the screen just before key i), and lets a test act on the screen at that moment.
class FilmingKeyboard : public Keyboard {
 public:
  // Keeps only a reference, so the wrapped keyboard must outlive this one; in Bench it is the
  // script's keyboard inside io, declared first.
  explicit FilmingKeyboard(Keyboard& keys) : keys_(keys) {}
  std::string Wait() override {
    // The screen is copied before beforeKey runs, so whatever that hook draws shows up in the next
    // frame at the earliest, not in the one whose index it is given.
    frames.push_back(*screen);
    if (beforeKey) beforeKey(frames.size() - 1);
    return keys_.Wait();
  }
  // Polling takes no picture, so frame numbers count calls of Wait alone.
  std::optional<std::string> Poll() override { return keys_.Poll(); }

  // Must be set before the first Wait, which dereferences it unchecked. Bench does so in its
  // constructor body, because the console that owns the screen is built after the keyboard.
  Screen* screen = nullptr;
  // Whole copies, so later drawing leaves them alone. A reference to one element can dangle when
  // another Wait grows the vector; the tests take such references only after the field has been
  // left.
  std::vector<Screen> frames;
  // Optional: while it is empty, Wait goes straight on to the key. The argument is the index of
  // the frame just stored.
  std::function<void(size_t)> beforeKey;

 private:
  Keyboard& keys_;
};

// One scripted machine with a console on it. The order of the members matters, as each is built
// from the one before: the keyboard wraps io's, the platform takes the keyboard's address and the
// console takes the platform. A copied Bench would still film the screen of the first, through the
// stored pointer.
struct Bench {
  explicit Bench(const std::string& script) {
    io.keyboard.Add(script);
    keyboard.screen = &console.screen;
  }
  testing::ScriptedPlatform io;
  FilmingKeyboard keyboard{io.keyboard};
  Platform platform = io.With({.keyboard = &keyboard});
  Console console{platform};
};

// The sounds expected for a number of error tones. One tone is two sounds, 540 then 380, of half a
// tick each, so ErrorTones(2) holds four entries and ErrorTones(0) is empty, which makes the
// comparison a check for silence.
std::vector<testing::Sound> ErrorTones(int count) {
  std::vector<testing::Sound> sounds;
  for (int i = 0; i < count; ++i) {
    sounds.push_back({540, 0.5});
    sounds.push_back({380, 0.5});
  }
  return sounds;
}

// The cells of a row from a column on, as text.
std::string Cells(const Screen& screen, int row, int column, int width) {
  // Columns count from 1 and string positions from 0: column 70 with width 11 reads positions 69
  // to 79. A width running past the row gives a shorter string rather than an error.
  return screen.RowText(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(width));
}

const std::string kFreeText = std::string(LetterChars) + std::string(DigitChars);

// An extended key is a NUL and a second byte, and the expected codes are 255 plus that byte after
// upper-casing: 15 gives 270, 59 gives 314, and a small s (115) becomes 83 and gives 338.
TEST(KeyCodes, KeyTextsGiveTheirCodesUpperCasedAndBack) {
  struct Case {
    std::string_view text;
    KeyCode code;
  };
  // Texts containing a NUL need the sv suffix, since a view made from a plain literal ends at the
  // first NUL and would arrive empty.
  const Case cases[] = {
      {"a", 'A'},
      {"y", 89},
      {"Y", 89},
      {"1", '1'},
      {"\x9C", 156},
      {"\x84", 142},
      {"\x87", 128},
      {"\xA0", 160},
      {"\0\x3B"sv, 314},
      {"\0s"sv, 338},
      {"\0\x0F"sv, 270},
      {"\xFF", keys::kNone},
      {"\0\0"sv, keys::kNone},
      {"", keys::kNone},
      {"abc", keys::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyCodeOfText(c.text), c.code) << testing::ReadableKey(std::string(c.text));

  // The named codes agree with the key texts the keyboard gives, both ways.
  const std::pair<const char*, KeyCode> named[] = {
      {"Backspace", keys::kBackspace},
      {"Tab", keys::kTab},
      {"Enter", keys::kEnter},
      {"CtrlY", keys::kCtrlY},
      {"ShiftTab", keys::kShiftTab},
      {"Home", keys::kHome},
      {"Up", keys::kUp},
      {"Left", keys::kLeft},
      {"Right", keys::kRight},
      {"End", keys::kEnd},
      {"Ins", keys::kIns},
      {"Del", keys::kDel},
  };
  for (const auto& [name, code] : named) {
    EXPECT_EQ(KeyCodeOfText(testing::KeyText(name)), code) << name;
    EXPECT_EQ(KeyTextOfCode(code), testing::KeyText(name)) << name;
  }
  // The way back from kNone cannot restore the text: character 255, two NULs, the empty text and a
  // three-character text all lead to it, and it returns as the empty text.
  EXPECT_EQ(KeyTextOfCode(keys::kNone), "");
}

TEST(KeyCodes, AFieldSkipsACharacter255SilentlyAndTakesTheNextKey) {
  // Key texts as they are, since a script cannot spell a typed character 255.
  struct Keys : Keyboard {
    std::vector<std::string> texts{"\xFF", "y"};
    size_t taken = 0;
    // A third request throws std::out_of_range, so a field that fails to end on the y breaks the
    // test instead of waiting forever.
    std::string Wait() override { return texts.at(taken++); }
    std::optional<std::string> Poll() override { return std::nullopt; }
  } keys;
  testing::ScriptedPlatform io;
  Platform platform = io.With({.keyboard = &keys});
  Console console(platform);
  // The y ends the field although the exit keys list only capitals, because its key code is
  // already upper-cased to 89, the code of Y.
  EXPECT_EQ(EditField(console, 1, 1, "yn", 1, 1, 0x07, "YN", "").exitKey, 89);
  EXPECT_EQ(keys.taken, 2u);
  EXPECT_TRUE(io.speaker.sounds.empty());
}

// A character and an extended key can share a byte: H is 72, and so is Up's scan code. What
// decides is whether the first occurrence of that byte in the list follows a NUL. If it does, it
// stands for the extended key, otherwise for the character. In CR NUL H H the first H belongs to
// Up, and the second H does not make the letter an exit key.
TEST(ExitKeys, OnlyTheFirstOccurrenceCountsAndNeverAfterANul) {
  struct Case {
    std::string_view exitKeys;
    KeyCode key;
    bool exits;
  };
  const Case cases[] = {
      {"\r", keys::kEnter, true},
      {"\r", keys::kUp, false},
      {"\r\0H"sv, keys::kUp, true},
      {"\r\0H"sv, 'H', false},
      {"\r\0HH"sv, 'H', false},
      {"\0H\r"sv, keys::kEnter, true},
      {"H\0H"sv, 'H', true},
      {"\0H"sv, keys::kLeft, false},
      {"YNyn\r", 'N', true},
      {"YNyn\r", 'Y', true},
      {"\r\0\x50"sv, ExtendedKey(80), true},
      {"\rH", keys::kUp, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsExitKey(c.exitKeys, c.key), c.exits)
        << testing::ReadableKey(std::string(c.exitKeys)) << " key " << c.key;
}

TEST(CursorShape, UnderlineForInsertBlockForOverwrite) {
  // The pair is the first and last line of the cursor within a character cell: 6 to 7 is a strip
  // at the bottom, 0 to 7 the full height.
  EXPECT_EQ(CursorShape(true), (CursorLines{6, 7}));
  EXPECT_EQ(CursorShape(false), (CursorLines{0, 7}));
}

TEST(EditField, KeysActAsTheKeyTableSays) {
  struct Case {
    const char* what;
    // Used as both the text length and the width on screen, so no case in this table scrolls;
    // ANarrowFieldScrollsOneCellAtATime covers that.
    int maxLength;
    std::string_view allowed;
    std::string_view exitKeys;
    std::string_view initial;
    // Copied into the console's insertMode before the field opens, as EditField has no parameter
    // for it.
    bool insert;
    // Quoted characters are typed one by one. A plus sign marks keys that are already waiting when
    // the key before them is handled.
    const char* script;
    // Spaces count as text and are handed back: AB typed at the start of eight spaces pushes two
    // out and leaves AB with six behind it.
    std::string_view text;
    // Measured against the initial text after cutting: ABCDEF in a field of 4 becomes ABCD, and
    // leaving at once counts as unchanged.
    bool changed;
    KeyCode exitKey;
    // Error tones, not single sounds; ErrorTones turns the number into the pairs the speaker
    // records.
    int tones;
  };
  // A view into a string at namespace scope, which outlives the table. Joining the two sets here
  // would leave the view pointing into a destroyed temporary.
  const std::string_view free = kFreeText;
  const std::string_view digits = DigitChars;
  // Positions count from 1 and Tab moves by five. From Home in ABCDEFGH one Tab reaches 6, so X
  // lands before F; the next stops at 9, just after the text, and a third does nothing. In a full
  // field of 7 the second Tab stops at 7, the last position. Shift+Tab from 9 goes to 4, so X
  // lands before D.
  const Case cases[] = {
      // Entering: the text is cut, the cursor goes where End puts it.
      {"spaces: cursor on 1, insert pushes the spaces out", 8, free, "\r", "        ", true,
       "\"AB\" Enter", "AB      ", true, keys::kEnter, 0},
      {"spaces: typing to the last position is silent, then refused", 4, free, "\r", "    ", true,
       "\"ABCDE\" Enter", "ABCD", true, keys::kEnter, 1},
      {"trailing spaces: cursor after the last character", 4, free, "\r", "AB  ", true,
       "\"X\" Enter", "ABX ", true, keys::kEnter, 0},
      {"too long: cut, unchanged against the cut text", 4, free, "\r", "ABCDEF", true, "Enter",
       "ABCD", false, keys::kEnter, 0},
      {"too long: cut, then changed", 4, free, "\r", "ABCDEF", true, "Del Enter", "ABC", true,
       keys::kEnter, 0},
      // A full field in insert mode.
      {"full: the first key replaces the last character", 4, free, "\r", "WXYZ", true,
       "\"A\" Enter", "WXYA", true, keys::kEnter, 1},
      {"full: later characters are refused", 4, free, "\r", "WXYZ", true, "\"AB\" Enter", "WXYA",
       true, keys::kEnter, 2},
      {"full: refused once a cursor key came first", 4, free, "\r", "WXYZ", true,
       "Left \"A\" Enter", "WXYZ", false, keys::kEnter, 1},
      {"full: a refused character keeps the first-key flag", 4, digits, "\r", "1234", true,
       "\"A5\" Enter", "1235", true, keys::kEnter, 2},
      {"full: Esc keeps the first-key flag", 4, digits, "\r", "1234", true, "Esc \"5\" Enter",
       "1235", true, keys::kEnter, 2},
      // The last position.
      {"four digits into four cells", 4, digits, "\r", "", true, "\"1234\" Enter", "1234", true,
       keys::kEnter, 0},
      {"a fifth digit in insert mode", 4, digits, "\r", "", true, "\"12345\" Enter", "1234", true,
       keys::kEnter, 1},
      {"a fifth digit in overwrite mode", 4, digits, "\r", "", false, "\"12345\" Enter", "1235",
       true, keys::kEnter, 1},
      {"a sixth digit in overwrite mode", 4, digits, "\r", "", false, "\"123456\" Enter", "1236",
       true, keys::kEnter, 2},
      {"Del on the last position, then a digit", 4, digits, "\r", "", true,
       "\"1234\" Del \"5\" Enter", "1235", true, keys::kEnter, 0},
      // Exit keys.
      {"Esc sounds and stays", 4, digits, "\r", "", true, "\"1\" Esc \"2\" Enter", "12", true,
       keys::kEnter, 1},
      {"H is Up's scan code, not an exit key", 4, free, "\r\0H"sv, "", true, "\"H\" Enter", "H",
       true, keys::kEnter, 0},
      {"h arrives as H", 4, free, "\r\0H"sv, "", true, "\"h\" Enter", "H", true, keys::kEnter, 0},
      {"only the first H is looked at", 4, free, "\r\0HH"sv, "", true, "\"H\" Enter", "H", true,
       keys::kEnter, 0},
      {"Up ends", 4, free, "\r\0H"sv, "AB", true, "Up", "AB", false, keys::kUp, 0},
      {"an ordinary exit key is not stored", 4, free, "\rY", "", true, "\"XY\"", "X", true, 'Y', 0},
      // Typing.
      {"lower case stored as capitals", 6, free, "\r", "", true, "\"abc\" Enter", "ABC", true,
       keys::kEnter, 0},
      {"a letter allowed in the other case", 6, "abc", "\r", "", true, "\"aBd\" Enter", "AB", true,
       keys::kEnter, 1},
      {"a character not allowed", 6, digits, "\r", "", true, "\"1A 2\" Enter", "1 2", true,
       keys::kEnter, 1},
      // Moving and deleting in "ABCDEFGH" of 10, cursor on 9.
      {"Home", 10, free, "\r", "ABCDEFGH", true, "Home \"X\" Enter", "XABCDEFGH", true,
       keys::kEnter, 0},
      {"Tab", 10, free, "\r", "ABCDEFGH", true, "Home Tab \"X\" Enter", "ABCDEXFGH", true,
       keys::kEnter, 0},
      {"Tab stops after the text, then is silent", 10, free, "\r", "ABCDEFGH", true,
       "Home Tab Tab Tab \"X\" Enter", "ABCDEFGHX", true, keys::kEnter, 0},
      {"Shift+Tab", 10, free, "\r", "ABCDEFGH", true, "ShiftTab \"X\" Enter", "ABCXDEFGH", true,
       keys::kEnter, 0},
      {"Shift+Tab stops on 1, then is silent", 10, free, "\r", "ABCDEFGH", true,
       "Home Right Right ShiftTab ShiftTab \"X\" Enter", "XABCDEFGH", true, keys::kEnter, 0},
      {"Right past the end", 10, free, "\r", "ABCDEFGH", true, "Right Enter", "ABCDEFGH", false,
       keys::kEnter, 1},
      {"Left and Backspace at 1", 10, free, "\r", "ABCDEFGH", true, "Home Left Backspace Enter",
       "ABCDEFGH", false, keys::kEnter, 2},
      {"Backspace", 10, free, "\r", "ABCDEFGH", true, "Left Left Backspace Enter", "ABCDEGH", true,
       keys::kEnter, 0},
      {"Del", 10, free, "\r", "ABCDEFGH", true, "Home Del Enter", "BCDEFGH", true, keys::kEnter, 0},
      {"Del past the end", 10, free, "\r", "ABCDEFGH", true, "Del Enter", "ABCDEFGH", false,
       keys::kEnter, 0},
      {"Ctrl+Y", 10, free, "\r", "ABCDEFGH", true, "CtrlY \"X\" Enter", "X", true, keys::kEnter, 0},
      {"End", 10, free, "\r", "ABCDEFGH", true, "Home End \"X\" Enter", "ABCDEFGHX", true,
       keys::kEnter, 0},
      {"overwrite", 10, free, "\r", "ABCDEFGH", true, "Ins Home \"X\" Enter", "XBCDEFGH", true,
       keys::kEnter, 0},
      {"other keys sound", 10, free, "\r", "ABCDEFGH", true, "F1 Up Down PgUp PgDn F11 F12 Enter",
       "ABCDEFGH", false, keys::kEnter, 7},
      {"Tab stops on the last position", 7, free, "\r", "ABCDEFG", true,
       "Home Tab Tab Ins \"X\" Enter", "ABCDEFX", true, keys::kEnter, 0},
      // Keys already waiting: one tone for a burst of refused ones, sounded once none waits.
      {"a refused burst typed ahead sounds once", 4, free, "\r", "WXYZ", true,
       "\"A\" +\"BCDEFG\" Enter", "WXYA", true, keys::kEnter, 1},
      {"the keys of a burst still act", 4, digits, "\r", "", true, "\"1\" +\"AAAA5\" Enter", "15",
       true, keys::kEnter, 1},
      {"a burst ended by its exit key", 4, digits, "\r", "", true, "\"1\" +\"AB\" +Enter", "1",
       true, keys::kEnter, 1},
      {"bursts apart sound apart", 4, digits, "\r", "", true, "\"1\" +\"AB\" \"C\" +\"D\" Enter",
       "1", true, keys::kEnter, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Bench for each case keeps insert mode, recorded sounds and leftover keys from leaking
    // into the next.
    Bench bench(c.script);
    bench.console.insertMode = c.insert;
    EditResult result;
    // If the script runs out while the field still wants a key, the exception is turned into a
    // failure of this case, and the remaining cases still run.
    try {
      result = EditField(bench.console, c.maxLength, c.maxLength, c.allowed, 23, 1, 78, c.exitKeys,
                         c.initial);
    } catch (const testing::ScriptExhausted&) {
      ADD_FAILURE() << "the field was never left";
      continue;
    }
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.changed, c.changed);
    EXPECT_EQ(result.exitKey, c.exitKey);
    EXPECT_EQ(bench.io.speaker.sounds, ErrorTones(c.tones));
    // The opposite mistake to running out of script: a field that ends too early leaves keys
    // unread.
    EXPECT_EQ(bench.io.keyboard.Remaining(), 0u) << "left before the last key";
  }
}

// A thousand characters arriving at once into a full field (a key held down, a paste
// without its marks) cost one tone, so the Enter after them acts within a second rather
// than after a thousand tones of 55 ms each.
TEST(EditField, AThousandQueuedRefusedCharactersLeaveTheNextEnterPromptly) {
  // The leading plus makes all thousand characters wait at once. The first replaces the last A and
  // the other 999 are refused, yet they share a single tone.
  Bench bench(std::string("+\"") + std::string(1000, 'Q') + "\" Enter");
  const EditResult result =
      EditField(bench.console, 56, 56, kFreeText, 23, 1, 78, "\r", std::string(56, 'A'));
  EXPECT_EQ(result.exitKey, keys::kEnter);
  EXPECT_EQ(result.text, std::string(55, 'A') + "Q") << "the first key replaces the last";
  // The scripted clock and the recorded sounds are added up. At 18.2 ticks a second one tone of
  // two half ticks takes about 0.055 s, so a tone for each character would come to some 55 s and
  // break the limit.
  double seconds = bench.io.clock.elapsed;
  for (const testing::Sound& sound : bench.io.speaker.sounds) seconds += sound.ticks / 18.2;
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(bench.io.speaker.sounds, ErrorTones(1));
}

// The editor as a model takes any key code, so the case rule must hold both ways round.
TEST(FieldEditor, ALetterIsAllowedWhenEitherOfItsCasesIsListed) {
  struct Case {
    std::string_view allowed;
    char key;
    bool accepted;
  };
  const Case cases[] = {
      {"ABC", 'a', true},     {"abc", 'A', true},     {"ABC", 'A', true},   {"\x8E", '\x84', true},
      {"\x84", '\x8E', true}, {"\x80", '\x87', true}, {"ABC", 'd', false},  {"ABC", '!', false},
      {"1", '!', false},      {"\x9A", 'u', false},   {"U", '\x81', false},
  };
  for (const Case& c : cases) {
    bool insert = true;
    FieldEditor editor(4, 4, c.allowed, "\r", "", insert);
    // The cast to uint8_t matters where char is signed: byte 0x84 would otherwise widen to a
    // negative key code instead of 132. The returned flag says whether the key deserves an error
    // tone.
    const bool tone = editor.Pass(static_cast<uint8_t>(c.key));
    // The editor stores the key exactly as passed, so a small a stays small even when only ABC is
    // listed. The capitals seen in EditField come from upper-casing the key before it gets here.
    EXPECT_EQ(editor.Text(), c.accepted ? std::string(1, c.key) : "")
        << testing::ReadableKey(std::string(c.allowed)) << " key " << int(uint8_t(c.key));
    EXPECT_EQ(tone, !c.accepted);
  }
}

TEST(EditField, WritesOnlyItsCellsInTheAttributeAndHidesTheCursorOnLeaving) {
  Bench bench("\"c\" Enter");
  bench.console.UseNormal();
  bench.console.WriteAt(23, 1, std::string(80, '.'));
  // A copy, taken once the dots are drawn, to compare with after the field has closed. The later
  // screen variable is a reference to the live one.
  const Screen before = bench.console.screen;

  const EditResult result = EditField(bench.console, 6, 6, kFreeText, 23, 5, 78, "\r", "AB");
  EXPECT_EQ(result.text, "ABC");
  const Screen& screen = bench.console.screen;

  // Drawn before the first key was awaited, the cursor after the text.
  const Screen& first = bench.keyboard.frames.at(0);
  EXPECT_EQ(Cells(first, 23, 5, 6), "AB    ");
  // Row, column, shown, first line, last line. The field starts in column 5 and holds two
  // characters, so the cursor waits in column 7.
  EXPECT_EQ(first.HardwareCursor(), (CursorState{23, 7, 1, 6, 7}));

  EXPECT_EQ(Cells(screen, 23, 1, 12), "....ABC   ..");
  // Attribute 78 is 0x4E, and positions 4 to 9 are columns 5 to 10, the six cells of the field.
  EXPECT_EQ(screen.RowAttrs(23).substr(4, 6), std::string(6, '\x4E'));
  // Columns 4 and 11 are the direct neighbours of the field, where an overrun would show first; 1
  // and 80 are the ends of the row.
  for (int column : {1, 4, 11, 80}) EXPECT_EQ(screen.At(23, column), before.At(23, column));
  // The cursor keeps its place and shape but is hidden; the text cursor did not move.
  EXPECT_EQ(screen.HardwareCursor(), (CursorState{23, 8, 0, 6, 7}));
  EXPECT_FALSE(screen.CursorShown());
  EXPECT_EQ(screen.CursorRow(), before.CursorRow());
  EXPECT_EQ(screen.CursorColumn(), before.CursorColumn());
}

TEST(EditField, RewritesTheCellsOnlyWhenTheWindowChanges) {
  Bench bench("\"A\" Left \"B\" Enter");
  // Before Left is awaited, scribble on the field: moving the cursor must leave it there.
  bench.keyboard.beforeKey = [&](size_t frame) {
    // Frame 1 is already stored when this runs, so the mark first appears in frame 2, after Left
    // has been handled.
    if (frame == 1) bench.console.screen.PutTextBlock(10, 4, 1, 1, "#", "\x07");
  };
  EditField(bench.console, 4, 4, kFreeText, 10, 1, 78, "\r", "");
  EXPECT_EQ(Cells(bench.keyboard.frames.at(2), 10, 1, 4), "A  #");
  EXPECT_EQ(bench.keyboard.frames.at(2).HardwareCursor().column, 1);
  // Typing B does change the window, so all four cells are written again and the mark in the
  // fourth disappears.
  EXPECT_EQ(Cells(bench.console.screen, 10, 1, 4), "BA  ");
}

TEST(EditField, InsOutlastsTheFieldAndTheCursorShowsTheMode) {
  Bench bench("Ins \"1\" Enter  Home \"2\" Enter  Ins Enter");
  // A reference to the growing vector, so it also sees the frames of the later fields. The
  // numbering runs on across them: 0 to 2 belong to the first field, 3 to 5 to the second, 6 and 7
  // to the third.
  const auto& frames = bench.keyboard.frames;

  EditField(bench.console, 4, 4, DigitChars, 23, 1, 78, "\r", "");
  EXPECT_FALSE(bench.console.insertMode);
  EXPECT_EQ(frames.at(0).HardwareCursor(), (CursorState{23, 1, 1, 6, 7}));
  EXPECT_EQ(frames.at(1).HardwareCursor(), (CursorState{23, 1, 1, 0, 7}));

  // The next field starts in overwrite mode: the 2 replaces the 3.
  const EditResult second = EditField(bench.console, 4, 4, DigitChars, 23, 1, 78, "\r", "34");
  // Insert mode would have given 234 here.
  EXPECT_EQ(second.text, "24");
  EXPECT_EQ(frames.at(3).HardwareCursor(), (CursorState{23, 3, 1, 0, 7}));

  EditField(bench.console, 4, 4, DigitChars, 23, 1, 78, "\r", "");
  EXPECT_TRUE(bench.console.insertMode);
  EXPECT_EQ(frames.at(6).HardwareCursor().firstLine, 0);
  EXPECT_EQ(frames.at(7).HardwareCursor().firstLine, 6);
}

TEST(EditField, ANarrowFieldScrollsOneCellAtATime) {
  // The diet name: 20 characters in the 11 cells of columns 70-80 of row 1.
  Bench bench("\"ABCDEFGHIJKLMNOP\" Backspace " + [] {
    std::string lefts;
    for (int i = 0; i < 11; ++i) lefts += "Left ";
    return lefts;
  }() + "Home Enter");
  const EditResult result =
      EditField(bench.console, 20, 11, kFreeText, 1, 70, 78, "\r", "          ");
  // The ten initial spaces fill the text to 20 after ten letters, and each further letter pushes
  // one space out. After sixteen letters four spaces remain, and Backspace takes the P, leaving 15
  // letters and 4 spaces.
  EXPECT_EQ(result.text, "ABCDEFGHIJKLMNO    ");

  struct Frame {
    size_t index;  // the screen before this key
    const char* what;
    const char* cells;
    int cursorColumn;
  };
  // The window moves only as far as the cursor forces it. After ten letters the cursor is at
  // position 11, the last cell; the eleventh moves it to 12 and the window to start at B.
  // Backspace, by contrast, scrolls back and keeps the cursor in column 80. The Lefts then walk
  // ten cells to column 70 before the next one scrolls.
  const Frame expected[] = {
      {0, "on entry", "           ", 70},
      {10, "ten typed", "ABCDEFGHIJ ", 80},
      {11, "eleven typed", "BCDEFGHIJK ", 80},
      {12, "twelve typed", "CDEFGHIJKL ", 80},
      {16, "sixteen typed", "GHIJKLMNOP ", 80},
      {17, "Backspace scrolls back", "FGHIJKLMNO ", 80},
      {27, "ten Lefts reach the first cell", "FGHIJKLMNO ", 70},
      {28, "one more Left scrolls", "EFGHIJKLMNO", 70},
      {29, "Home", "ABCDEFGHIJK", 70},
  };
  for (const Frame& f : expected) {
    SCOPED_TRACE(f.what);
    const Screen& frame = bench.keyboard.frames.at(f.index);
    EXPECT_EQ(Cells(frame, 1, 70, 11), f.cells);
    EXPECT_EQ(frame.HardwareCursor().column, f.cursorColumn);
  }
}

TEST(EditField, ALongTextEntersScrolledToItsEnd) {
  Bench bench("Enter");
  EditField(bench.console, 20, 11, kFreeText, 1, 70, 78, "\r", "ABCDEFGHIJKLMNOPQRST");
  const Screen& first = bench.keyboard.frames.at(0);
  // The text fills all 20 positions, so the cursor enters on the last one, not after it, and the
  // 11 cells show positions 10 to 20.
  EXPECT_EQ(Cells(first, 1, 70, 11), "JKLMNOPQRST");
  EXPECT_EQ(first.HardwareCursor().column, 80);
}

TEST(EditField, RefusesAFieldWithoutRoom) {
  Bench bench("Enter");
  // Length and width are each tried as zero with the other at 4, so neither check can hide behind
  // the other. The scripted Enter lets a field that opens by mistake end normally, and the test
  // then reports the missing exception.
  EXPECT_THROW(EditField(bench.console, 0, 4, kFreeText, 23, 1, 78, "\r", ""),
               std::invalid_argument);
  EXPECT_THROW(EditField(bench.console, 4, 0, kFreeText, 23, 1, 78, "\r", ""),
               std::invalid_argument);
}

TEST(AskYesNo, YAndNAnswerAtOnceEnterKeepsTheField) {
  struct Case {
    const char* preset;
    const char* script;
    const char* answer;
    int tones;
  };
  // The field has one cell, so Left and Right have nowhere to go and sound a tone each. Refused
  // characters leave the preset standing, while Del and CtrlY empty it, and Enter then returns an
  // empty answer.
  const Case cases[] = {
      {"Y", "\"Y\"", "Y", 0},          {"Y", "\"N\"", "N", 0},
      {"Y", "\"y\"", "Y", 0},          {"Y", "\"n\"", "N", 0},
      {"N", "\"y\"", "Y", 0},          {"Y", "Enter", "Y", 0},
      {"N", "Enter", "N", 0},          {"Y", "Del Enter", "", 0},
      {"Y", "CtrlY Enter", "", 0},     {"Y", "Del \"N\"", "N", 0},
      {"Y", "\"A\" Enter", "Y", 1},    {"Y", "Space Enter", "Y", 1},
      {"Y", "Del \"A\" Enter", "", 1}, {"Y", "Left Right Enter", "Y", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preset) + ": " + c.script);
    Bench bench(std::string(c.script) + " Esc");  // Esc would be the next key, left unread
    // Set before the question is asked, since the attribute checked at the end, 112, depends on
    // this scheme.
    bench.console.colours = ColourScheme::MonochromeSet();
    // Goes in as the preset and comes back as the answer.
    std::string answer = c.preset;
    AskYesNo(bench.console, 23, 40, answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(bench.io.speaker.sounds, ErrorTones(c.tones));
    // Only the trailing Esc may be left. Zero would mean that a Y or N did not end the field at
    // once, or that Enter did not.
    EXPECT_EQ(bench.io.keyboard.Remaining(), 1u);
    EXPECT_EQ(bench.console.screen.At(23, 40).attr, 112);
  }
}

}  // namespace
}  // namespace nutrimap
