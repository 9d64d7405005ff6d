// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The real platform's pure parts: the terminal's key and colour mappings, the notice and the
// screen left behind, the restore on signals and exit, the instance lock, the printout file
// and the wall clock's pauses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/key_names.h"
#include "base/screen.h"
#include "platform/file_printer.h"
#include "platform/real_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "ui/colour_scheme.h"

namespace nutrimap {

// Readable failure messages for looks (gtest finds it beside the type).
void PrintTo(const CellLook& look, std::ostream* out) {
  *out << "{fg " << look.fg << ", bg " << look.bg << (look.bold ? ", bold" : "")
       << (look.blink ? ", blink" : "") << (look.reverse ? ", reverse" : "")
       << (look.underline ? ", underline" : "") << "}";
}

namespace {

// ---- keys ----

TEST(KeyTextOfDecoded, NamedKeysAndAltLettersBecomeNulAndScanCode) {
  for (const Key key : {Key::F1, Key::F10, Key::Home, Key::PgDn, Key::Del, Key::ShiftTab})
    EXPECT_EQ(KeyTextOfDecoded(NamedKey(key)), KeyTextOf(key)) << KeyName(key);
  // Alt and a letter is the PC's extended key for it, whatever the letter's case; no table
  // names these, so a field sounds its tone and a screen does nothing.
  const std::pair<char, int> alt[] = {{'q', 16}, {'P', 25}, {'a', 30},
                                      {'L', 38}, {'z', 44}, {'M', 50}};
  for (const auto& [letter, scanCode] : alt) {
    EXPECT_EQ(KeyTextOfDecoded(AltKey(letter)), std::string(1, '\0') + static_cast<char>(scanCode))
        << "Alt+" << letter;
    EXPECT_FALSE(NamedKeyOf(*KeyTextOfDecoded(AltKey(letter))).has_value()) << "Alt+" << letter;
  }
  // Marks and mouse reports are no keys.
  EXPECT_FALSE(KeyTextOfDecoded(PasteMark(true)).has_value());
  EXPECT_FALSE(KeyTextOfDecoded(Mouse({0, 1, 1, true})).has_value());
}

TEST(KeyTextOfDecoded, CharactersBecomeCodePage437) {
  struct Case {
    uint32_t code;
    std::string text;
  };
  const Case cases[] = {
      {'\r', "\r"},
      {'\n', "\r"},  // Enter, also as a line feed
      {127, "\b"},
      {8, "\b"},  // Backspace as DEL or Ctrl+H
      {'\t', "\t"},
      {27, "\x1b"},
      {25, "\x19"},
      {3, "\x03"},  // Tab, Esc, Ctrl+Y,
                    // Ctrl+C
      {' ', " "},
      {'a', "a"},
      {'Z', "Z"},
      {'0', "0"},
      {'~', "~"},
      {0x00A3, "\x9c"},  // the pound sign is code 156
      {0x00E9, "\x82"},
      {0x00D1, "\xa5"},
      {0x2588, "\xdb"},
      {0x00A0, " "},
  };
  for (const Case& c : cases) {
    const auto text = KeyTextOfDecoded(Character(c.code));
    ASSERT_TRUE(text.has_value()) << "character U+" << std::hex << c.code;
    EXPECT_EQ(*text, c.text) << "character U+" << std::hex << c.code;
  }
}

TEST(KeyTextOfDecoded, CharactersTheCodePageLacksAreDropped) {
  // NUL would start an extended key; the smiley and arrow glyphs of codes 1-31 are shown
  // but never typed, or a typed arrow would arrive as a control key.
  for (uint32_t code : {0u, 0x20ACu, 0x263Au, 0x2191u, 0x4E2Du, 0x1F600u, 0x0085u})
    EXPECT_FALSE(KeyTextOfDecoded(Character(code)).has_value())
        << "character U+" << std::hex << code;
}

TEST(MouseEventOf, OnlyAReportInsideTheTerminalReachesTheProgram) {
  using std::chrono::milliseconds;
  struct Case {
    MouseReport report;
    bool inside;
  };
  const Case cases[] = {
      {{0, 1, 1, true}, true},
      {{65, 100, 40, false}, true},  // the corners, as they are
      {{0, 101, 40, true}, false},
      {{0, 100, 41, true}, false},  // beyond the terminal
      {{0, 0, 10, true}, false},
      {{0, 10, 0, true}, false},  // column or row 0
      {{0, kMaxMouseCoordinate, 10, true}, false},
  };
  for (const Case& c : cases) {
    const auto event = MouseEventOf(c.report, 40, 100, milliseconds(7));
    EXPECT_EQ(event.has_value(), c.inside)
        << "button " << c.report.button << " at " << c.report.row << "," << c.report.column;
    if (event) {
      EXPECT_EQ(*event, (MouseEvent{c.report.button, c.report.press, c.report.row, c.report.column,
                                    milliseconds(7)}));
    }
  }
}

// ---- colours ----

TEST(AnsiColour, SwapsTheRedAndBlueBits) {
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // black blue green cyan red magenta brown grey
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(AnsiColour(pc), ansi[pc]) << "PC colour " << pc;
}

struct LookCase {
  uint8_t attr;
  int colours;
  CellLook look;
};

CellLook Coloured(int fg, int bg, bool bold = false, bool blink = false) {
  CellLook look;
  look.fg = static_cast<short>(fg);
  look.bg = static_cast<short>(bg);
  look.bold = bold;
  look.blink = blink;
  return look;
}

CellLook Plain(bool reverse, bool bold = false, bool blink = false, bool underline = false) {
  CellLook look;
  look.reverse = reverse;
  look.bold = bold;
  look.blink = blink;
  look.underline = underline;
  return look;
}

TEST(LookOfAttribute, MapsTheAttributesOfBothColourSets) {
  const LookCase cases[] = {
      // 16 colours: the bright half is colour + 8.
      {0x17, 16, Coloured(7, 4)},               // grey on blue: the colour set's page
      {0x71, 16, Coloured(4, 7)},               // blue on grey: the highlight bar
      {0x75, 16, Coloured(5, 7)},               // magenta on grey: headings
      {0x62, 16, Coloured(2, 3)},               // green on brown: key labels
      {0x60, 16, Coloured(0, 3)},               // black on brown: prompts
      {0x4E, 16, Coloured(11, 1)},              // yellow on red: entry fields
      {0x97, 16, Coloured(7, 4, false, true)},  // blinking notices
      {0x09, 16, Coloured(12, 0)},              // light blue on black
      {0x0C, 16, Coloured(9, 0)},               // light red on black
      {0x08, 16, Coloured(8, 0)},               // dark grey on black
      {0x00, 16, Coloured(0, 0)},               // black on black is pair 0
      // 8 colours: the bright half is bold.
      {0x17, 8, Coloured(7, 4)},
      {0x4E, 8, Coloured(3, 1, true)},
      {0x0A, 8, Coloured(2, 0, true)},
      {0x97, 8, Coloured(7, 4, false, true)},
      // A bright colour over its own dark half takes a neighbour of its family.
      {0x19, 8, Coloured(6, 4, true)},        // light blue on blue: cyan
      {0x08, 8, Coloured(7, 0, true)},        // dark grey on black: grey
      {0x6E, 8, Coloured(7, 3, true)},        // yellow on brown: grey
      {0xFF, 8, Coloured(0, 7, true, true)},  // white on grey: black
      {0x77, 8, Coloured(7, 7)},              // the same colour twice stays so
      // No colours: a lit background is reversed.
      {0x17, 0, Plain(false)},                     // colour page
      {0x71, 0, Plain(true)},                      // colour highlight bar
      {0x75, 0, Plain(true)},                      // colour headings
      {0x62, 0, Plain(true, true)},                // colour key labels: bold beside digits
      {0x60, 0, Plain(true, true)},                // colour prompts
      {0x4E, 0, Plain(true, true)},                // colour entry fields
      {0x97, 0, Plain(false, false, true)},        // colour warnings
      {0x10, 0, Plain(true)},                      // black text on blue
      {0x07, 0, Plain(false)},                     // monochrome page
      {0x70, 0, Plain(true)},                      // monochrome bar, prompts, entry fields
      {0x09, 0, Plain(false, true, false, true)},  // monochrome headings: bright underline
      {0x0A, 0, Plain(false, true)},               // monochrome key labels
      {0x87, 0, Plain(false, false, true)},        // monochrome warnings
  };
  for (const LookCase& c : cases) {
    EXPECT_EQ(LookOfAttribute(c.attr, c.colours), c.look)
        << "attribute 0x" << std::hex << int{c.attr} << std::dec << " with " << c.colours
        << " colours";
  }
}

TEST(LookOfAttribute, MarkedCellsStandOutOnATerminalWithoutColours) {
  struct Set {
    const char* name;
    ColourScheme scheme;
  };
  const Set sets[] = {{"colour", ColourScheme::ColourSet()},
                      {"monochrome", ColourScheme::MonochromeSet()}};
  for (const Set& set : sets) {
    const ColourScheme& s = set.scheme;
    const CellLook normal = LookOfAttribute(MakeAttribute(s.NormalFg, s.NormalBg), 0);
    EXPECT_EQ(normal, CellLook{}) << set.name;
    // Bold alone is too faint a mark for these: they must be reversed or underlined.
    const struct {
      const char* what;
      uint8_t attr;
    } marked[] = {
        {"highlight bar", MakeAttribute(s.ReverseFg(), s.ReverseBg())},
        {"heading", MakeAttribute(s.HeadingFg, s.HeadingBg)},
        {"prompt", MakeAttribute(s.PromptFg, s.PromptBg)},
        {"entry field", static_cast<uint8_t>(s.EntryAttr)},
    };
    for (const auto& m : marked) {
      const CellLook look = LookOfAttribute(m.attr, 0);
      EXPECT_TRUE(look.reverse || look.underline) << set.name << " " << m.what;
    }
    EXPECT_TRUE(LookOfAttribute(MakeAttribute(s.ReverseFg(), s.ReverseBg()), 0).reverse)
        << set.name << " highlight bar";
    EXPECT_TRUE(LookOfAttribute(MakeAttribute(s.WarningFg(), s.WarningBg()), 0).blink)
        << set.name << " warning";
  }
}

TEST(LookOfAttribute, EightColoursShowEveryForegroundThatDiffersFromItsBackground) {
  // Bold may not be shown bright, so the terminal colours themselves must differ.
  for (int attr = 0; attr < 256; ++attr) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    if (fg == bg) continue;  // invisible on the PC too
    const CellLook look = LookOfAttribute(static_cast<uint8_t>(attr), 8);
    EXPECT_NE(look.fg, look.bg) << "attribute 0x" << std::hex << attr;
  }
}

TEST(LookOfAttribute, KeyDigitsAndLabelsStayApartWithoutColours) {
  for (const ColourScheme& s : {ColourScheme::ColourSet(), ColourScheme::MonochromeSet()}) {
    const CellLook digit = LookOfAttribute(MakeAttribute(s.ReverseFg(), s.ReverseBg()), 0);
    const CellLook label = LookOfAttribute(MakeAttribute(s.KeyLabelFg, s.KeyLabelBg), 0);
    EXPECT_NE(digit, label) << "normal colours " << s.NormalFg << " on " << s.NormalBg;
  }
}

TEST(EscapeDelayMs, TakesESCDELAYsWholeMillisecondsOrTheDefault) {
  struct Case {
    const char* setting;
    int ms;
  };
  const Case cases[] = {
      {nullptr, kDefaultEscapeDelayMs},
      {"", kDefaultEscapeDelayMs},
      {"25", 25},
      {"1000", 1000},
      {"1", 1},
      {"10000", 10000},
      {"0", kDefaultEscapeDelayMs},
      {"10001", kDefaultEscapeDelayMs},
      {"-5", kDefaultEscapeDelayMs},
      {"50ms", kDefaultEscapeDelayMs},
      {" 50", kDefaultEscapeDelayMs},
      {"99999999999", kDefaultEscapeDelayMs},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EscapeDelayMs(c.setting), c.ms) << (c.setting ? c.setting : "unset");
}

TEST(UsableColours, NeedsTheColoursAndThePairsForThem) {
  struct Case {
    int colours;
    int pairs;
    int usable;
  };
  const Case cases[] = {{256, 65536, 16}, {16, 256, 16}, {16, 128, 16},  {16, 127, 8},
                        {16, 64, 8},      {8, 64, 8},    {88, 7744, 16}, {8, 63, 0},
                        {0, 0, 0},        {2, 4, 0},     {-1, -1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(UsableColours(c.colours, c.pairs), c.usable) << c.colours << " / " << c.pairs;
}

// ---- where the terminal cannot show UTF-8 ----

TEST(Cp437ToAscii, EveryCodeStandsAsOnePrintableCharacterAndAsciiAsItself) {
  for (int code = 0; code < 256; ++code) {
    const char c = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "code " << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(code)) << "code " << code;
    }
  }
}

TEST(ShowCell, SendsGlyphsOrTheirStandInsWithTheLookOfTheCell) {
  struct Case {
    uint8_t ch;
    uint8_t attr;
    int colours;
    bool asciiOnly;
    char32_t glyph;
  };
  const Case cases[] = {
      {26, 0x17, 16, false, U'\u2192'},  {26, 0x17, 16, true, U'>'},
      {27, 0x17, 8, true, U'<'},         {24, 0x60, 0, true, U'^'},
      {25, 0x60, 16, true, U'v'},        {156, 0x17, 16, true, U'#'},
      {156, 0x17, 16, false, U'\u00a3'}, {176, 0x17, 16, true, U':'},
      {221, 0x1C, 16, true, U'['},       {196, 0x17, 8, true, U'-'},
      {179, 0x17, 8, true, U'|'},        {218, 0x17, 8, true, U'+'},
      {130, 0x17, 16, true, U'e'},       {'A', 0x17, 16, true, U'A'},
      {219, 0x1C, 16, false, U'\u2588'},
  };
  for (const Case& c : cases) {
    const ShownCell shown = ShowCell({c.ch, c.attr}, c.colours, c.asciiOnly);
    EXPECT_EQ(shown.glyph, c.glyph) << "code " << int{c.ch};
    EXPECT_EQ(shown.look, LookOfAttribute(c.attr, c.colours)) << "code " << int{c.ch};
  }
}

TEST(ShowCell, AFullBlockIsASpaceInItsOwnColour) {
  // Light red on blue: its colour becomes the background, the page's the foreground.
  const ShownCell sixteen = ShowCell({219, 0x1C}, 16, true);
  EXPECT_EQ(sixteen.glyph, U' ');
  EXPECT_EQ(sixteen.look.bg, 9);
  EXPECT_EQ(sixteen.look.fg, 4);
  // With 8 colours the bright half is lost on a background; bold would light nothing.
  const ShownCell eight = ShowCell({219, 0x1C}, 8, true);
  EXPECT_EQ(eight.look.bg, 1);
  EXPECT_EQ(eight.look.fg, 4);
  EXPECT_FALSE(eight.look.bold);
  // Without colours the cell is reversed: a block on the page lit, one on a bar dark.
  EXPECT_TRUE(ShowCell({219, 0x17}, 0, true).look.reverse);
  EXPECT_FALSE(ShowCell({219, 0x71}, 0, true).look.reverse);
}

TEST(CodesetOfLocaleName, FindsTheCharacterSetANameGives) {
  struct Case {
    const char* name;
    const char* codeset;
    bool utf8;
  };
  const Case cases[] = {{"C", "", false},
                        {"POSIX", "", false},
                        {"C.UTF-8", "UTF-8", true},
                        {"C.utf8", "utf8", true},
                        {"en_GB.UTF-8", "UTF-8", true},
                        {"de_DE.utf8@euro", "utf8", true},
                        {"en_GB.ISO-8859-1", "ISO-8859-1", false},
                        {"fr_FR.ISO-8859-15@euro", "ISO-8859-15", false},
                        {"ru_RU.KOI8-R", "KOI8-R", false},
                        {"en_US", "", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CodesetOfLocaleName(c.name), c.codeset) << c.name;
    EXPECT_EQ(IsUtf8Codeset(CodesetOfLocaleName(c.name).c_str()), c.utf8) << c.name;
  }
  EXPECT_TRUE(IsUtf8Codeset("UTF_8"));
  EXPECT_FALSE(IsUtf8Codeset("UTF-16"));
  EXPECT_FALSE(IsUtf8Codeset(nullptr));
}

// ---- the notice and the screen left behind ----

std::string WithoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

TEST(TooSmallNotice, FitsTheWindowAndSaysBothSizes) {
  for (const auto& [columns, rows] :
       std::vector<std::pair<int, int>>{{79, 25}, {80, 24}, {60, 20}, {20, 10}, {7, 3}, {1, 1}}) {
    const std::string window = std::to_string(columns) + "x" + std::to_string(rows);
    std::string all;
    for (const std::string& line : TooSmallNotice(columns, rows)) {
      EXPECT_LE(static_cast<int>(line.size()), columns) << window;
      EXPECT_FALSE(line.empty()) << window;
      all += line;
    }
    // Words cut to fit a narrow window still read in order once the breaks are removed.
    EXPECT_NE(WithoutSpaces(all).find("atleast80x25"), std::string::npos) << window;
    EXPECT_NE(WithoutSpaces(all).find("Thisoneis" + window), std::string::npos) << window;
  }
}

TEST(TooSmallNotice, BreaksBetweenWordsAndKeepsASizeWhole) {
  for (const auto& [columns, rows] :
       std::vector<std::pair<int, int>>{{70, 20}, {79, 24}, {40, 12}}) {
    const std::string window = std::to_string(columns) + " x " + std::to_string(rows);
    const std::vector<std::string> lines = TooSmallNotice(columns, rows);
    bool sizeWhole = false;
    bool leastWhole = false;
    for (const std::string& line : lines) {
      sizeWhole = sizeWhole || line.find(window) != std::string::npos;
      leastWhole = leastWhole || line.find("80 x 25") != std::string::npos;
      // Between words: no line starts or ends with a space.
      EXPECT_NE(line.front(), ' ') << window;
      EXPECT_NE(line.back(), ' ') << window;
    }
    EXPECT_TRUE(sizeWhole) << window;
    EXPECT_TRUE(leastWhole) << window;
  }
}

TEST(KeptScreenText, TrimsRowsAndDropsTheBlankEnd) {
  Screen screen;
  screen.SetColours(7, 1);
  screen.Clear();
  screen.Locate(10, 20);
  screen.Write("CANT FIND CORRECT DIETFILE");
  screen.Locate(11, 1);
  screen.Write(
      "\x9c"
      "5 \xdb   ");  // pound sign and full block, then trailing spaces
  std::string expected(9, '\n');
  expected += std::string(19, ' ') + "CANT FIND CORRECT DIETFILE\n";
  expected += "\u00a35 \u2588\n";
  EXPECT_EQ(KeptScreenText(screen), expected);
  // In ASCII the pound sign stands as #; the block, a coloured space on the screen, is a space.
  EXPECT_EQ(KeptScreenText(screen, true),
            std::string(9, '\n') + std::string(19, ' ') + "CANT FIND CORRECT DIETFILE\n#5\n");

  Screen blank;
  EXPECT_EQ(KeptScreenText(blank), "");

  Screen bottom;
  bottom.Locate(25, 1);
  bottom.Write("LAST ROW");
  EXPECT_EQ(KeptScreenText(bottom), std::string(24, '\n') + "LAST ROW\n");
}

// ---- restoring the terminal ----

TEST(StripPadding, RemovesTerminfoDelays) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"\x1b[7m$<2>", "\x1b[7m"},
                        {"$<5*/>\x1b[m$<1>x", "\x1b[mx"},
                        {"\x1b[?1049l", "\x1b[?1049l"},
                        {"a$b$<", "a$b$<"},  // not padding: left alone
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(StripPadding(c.in), c.out) << c.in;
}

// What a child process left on its stdout and in its terminal's modes before it ended.
struct ChildEnding {
  std::string output;
  int signal = 0;  // the signal that ended it, 0 when it exited
  int exitStatus = -1;
  bool canonical = false;
  bool echoing = false;
};

enum class Ending { Raise, Exit, RaiseAfterDisarm };

// Runs a child on a pseudo-terminal that arms the restore, puts the terminal in raw mode as
// the front end does, and then ends as told.
ChildEnding RunChild(Ending ending, int signal) {
  ChildEnding result;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return result;
  }
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  int pipeFds[2];
  if (slave < 0 || ::pipe(pipeFds) != 0) {
    ADD_FAILURE() << "no pseudo-terminal slave or pipe";
    return result;
  }
  // The child's exit flushes what the parent's stdout holds unwritten (all of the test's
  // output when it goes to a file) into the pipe, unless it is written out first.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(slave, STDIN_FILENO);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    termios modes{};
    ::tcgetattr(STDIN_FILENO, &modes);
    ArmTerminalRestore("<restored>", modes);
    termios raw = modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    if (ending == Ending::Exit) std::exit(0);
    if (ending == Ending::RaiseAfterDisarm) DisarmTerminalRestore();
    ::raise(signal);
    ::_exit(99);  // the signal should have ended the child
  }
  ::close(pipeFds[1]);
  char buffer[256];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  termios after{};
  ::tcgetattr(slave, &after);
  result.canonical = (after.c_lflag & ICANON) != 0;
  result.echoing = (after.c_lflag & ECHO) != 0;
  ::close(slave);
  ::close(master);
  return result;
}

TEST(TerminalRestore, EverySignalRestoresAndStillEndsTheProgram) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    const ChildEnding end = RunChild(Ending::Raise, signal);
    EXPECT_EQ(end.output, "<restored>") << strsignal(signal);
    EXPECT_EQ(end.signal, signal) << strsignal(signal);
    EXPECT_TRUE(end.canonical) << strsignal(signal);
    EXPECT_TRUE(end.echoing) << strsignal(signal);
  }
}

TEST(TerminalRestore, ExitRestoresToo) {
  const ChildEnding end = RunChild(Ending::Exit, 0);
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_EQ(end.output, "<restored>");
  EXPECT_TRUE(end.canonical);
  EXPECT_TRUE(end.echoing);
}

TEST(TerminalRestore, DisarmedLeavesTheTerminalAlone) {
  const ChildEnding end = RunChild(Ending::RaiseAfterDisarm, SIGTERM);
  EXPECT_EQ(end.signal, SIGTERM);
  EXPECT_EQ(end.output, "");
  EXPECT_FALSE(end.canonical);
}

// ---- the instance lock, the printout file, the clock ----

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/nutrimap-platform-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

using FilePrinterTest = TempFolder;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FilePrinterTest, AppendsEachLineAsUtf8) {
  const std::string path = Path("PRINTOUT.TXT");
  std::ofstream(path) << "earlier printout\n";
  FilePrinter printer(path);
  EXPECT_TRUE(printer.PrintLine("NUTRIMAP FOODLIST PRINTOUT"));
  EXPECT_TRUE(printer.PrintLine(""));
  EXPECT_TRUE(
      printer.PrintLine("CHEESE \x9c"
                        "2.50 \xdb"));
  // A file has no margin: a line wider than the width set is written whole, unbroken.
  printer.SetWidth(10);
  EXPECT_TRUE(printer.PrintLine("A LINE OF MORE THAN TEN"));
  EXPECT_EQ(ReadFile(path),
            "earlier printout\nNUTRIMAP FOODLIST PRINTOUT\n\nCHEESE \u00a32.50 \u2588\n"
            "A LINE OF MORE THAN TEN\n");
}

// A printout opens the file once, at its first line: a printout given up before it creates
// nothing, and the lines of one printout all go to the file it opened, even moved meanwhile.
// A line outside a printout opens the file by its name.
TEST_F(FilePrinterTest, APrintoutOpensTheFileOnceAtItsFirstLine) {
  FilePrinter printer(Path("PRINTOUT.TXT"));
  EXPECT_EQ(printer.BeginPrintout(), "");
  printer.EndPrintout();
  EXPECT_FALSE(std::filesystem::exists(Path("PRINTOUT.TXT")));
  EXPECT_EQ(printer.BeginPrintout(), "");
  EXPECT_TRUE(printer.PrintLine("ONE"));
  std::filesystem::rename(Path("PRINTOUT.TXT"), Path("MOVED.TXT"));
  EXPECT_TRUE(printer.PrintLine("TWO"));
  printer.EndPrintout();
  EXPECT_EQ(ReadFile(Path("MOVED.TXT")), "ONE\nTWO\n");
  EXPECT_TRUE(printer.PrintLine("THREE"));
  EXPECT_EQ(ReadFile(Path("PRINTOUT.TXT")), "THREE\n");
}

TEST_F(FilePrinterTest, SaysSoWhenItCannotWrite) {
  FilePrinter missingFolder(Path("no-such-folder/PRINTOUT.TXT"));
  EXPECT_FALSE(missingFolder.PrintLine("LINE"));
  FilePrinter aFolder(folder_.string());
  EXPECT_FALSE(aFolder.PrintLine("LINE"));
}

TEST(WallClock, HandsItsPausesToTheSleeper) {
  std::vector<std::chrono::milliseconds> pauses;
  WallClock clock([&](std::chrono::milliseconds d) { pauses.push_back(d); });
  clock.SleepSeconds(3);
  clock.SleepSeconds(0.5);
  clock.SleepSeconds(0);
  clock.SleepSeconds(-1);
  EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(3000),
                                                            std::chrono::milliseconds(500)}));
}

}  // namespace
}  // namespace nutrimap
