// The real front end: shows the 80 x 25 screen model on the user's terminal with ncursesw,
// turns the terminal's keys into key texts, and rings the terminal's bell for the speaker.
// It owns the terminal from construction to Close(): modes, colours, the cursor's shape and
// the keys read ahead while the program sleeps. The mappings it is built on (attribute byte
// to terminal look, curses key to key text) are plain functions, testable without a terminal.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/seams.h"
#include "platform/terminal_look.h"
#include "platform/terminal_painter.h"
#include "ui/key_names.h"
#include "ui/screen.h"

struct screen;  // ncurses' SCREEN

namespace nutrimap {

// The key text for what the wide-character reader gave: a character, or a function key's
// code (KEY_...). Nothing for keys the program has no use for or characters code page 437
// lacks.
std::optional<std::string> KeyTextOf(bool functionKey, uint32_t code);

// The key a mouse report stands for on the screen shown: the wheel is Up and Down, a left
// click on a key bar entry that shows its digit is that function key. Nothing else.
std::optional<Key> KeyOfMouse(const MouseReport& report, const Screen& shown);

// A left click on a list row (2 to 21, where both screens list foods and diet lines) as a
// click key text's row; nothing for any other report. Whether it is the second of a double
// click is the terminal's to say, from the time since the last click on that row.
std::optional<int> ClickedListRow(const MouseReport& report);
// Two presses on one row at most this far apart are a double click.
constexpr std::chrono::milliseconds kDoubleClickTime{400};

// The character set a locale's name gives ("UTF-8" in "en_GB.UTF-8@euro"); empty where the
// name gives none ("C", "POSIX").
std::string CodesetOfLocaleName(std::string_view name);
// Whether a character set's name is UTF-8's, however written (UTF-8, utf8, UTF_8).
bool IsUtf8Codeset(const char* codeset);

// The notice shown while the terminal is smaller than the screen, wrapped to its width.
std::vector<std::string> TooSmallNotice(int columns, int rows);

// A final screen as it is left on the normal terminal after the program ends: its rows as
// UTF-8 lines (ASCII stand-ins where the terminal cannot show UTF-8), trailing spaces trimmed
// and trailing blank rows dropped.
std::string KeptScreenText(const Screen& screen, bool asciiOnly = false);

class Terminal : public Display, public Keyboard, public Speaker {
 public:
  // Sets up the locale and the terminal; throws std::runtime_error when there is none or
  // it cannot be driven (no cursor addressing), leaving the terminal as it found it.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Show(const Screen& screen) override;
  std::string Wait() override;
  std::optional<std::string> Poll() override;
  void Beep() override;
  void Tone(int hertz, double ticks) override;

  // Lets time pass while keys typed meanwhile wait for the next Wait() or Poll() and a
  // resize is drawn at once.
  void Sleep(std::chrono::milliseconds duration);

  // Waits, showing a notice, until the window holds the 80 x 25 screen. False when the user
  // gave up with Ctrl+C meanwhile. Keys typed at the notice are dropped.
  bool WaitForSize();

  // True where the user's locale is not UTF-8: every glyph outside ASCII is then sent as
  // its ASCII stand-in.
  bool AsciiOnly() const { return asciiOnly_; }

  // Gives the terminal back to the shell; safe to call more than once.
  void Close();

  // The sequences the terminal's own description gives for the program's keys; the decoder
  // tries them before the common ones.
  static std::vector<KeySequence> DescribedKeys();

 private:
  void SetUp();
  enum class Input { Nothing, Key, Other };
  Input Read(int timeoutMs, std::string& key);
  // A key read ahead during a sleep, unless the notice of a too small terminal shows.
  std::optional<std::string> TakePending();
  void Resized();
  void DrawNotice();
  PainterStrings PaintingStrings() const;
  // The bytes that show, hide and shape the cursor as the screen wants it, when it changed.
  std::string CursorBytes(const Screen& screen);
  void CheckHangUp();
  void ArmRestore();

  ::screen* curses_ = nullptr;
  termios shellModes_{};
  int colours_ = 0;
  bool asciiOnly_ = false;
  bool localeBytes_ = false;  // bytes above ASCII are characters of the locale, not UTF-8
  bool tooSmall_ = false;
  Screen last_;  // the model last given to Show, drawn again after a resize
  TerminalPainter painter_{PainterStrings{}};
  std::deque<std::string> pending_;
  KeyDecoder decoder_;
  std::deque<DecodedKey> decoded_;  // keys decoded from one read and not yet taken
  std::string setShape_;            // terminfo Ss, parameterised by the DECSCUSR shape number
  std::string resetShape_;          // terminfo Se
  int shape_ = -1;                  // the shape last sent, -1 when it must be sent again
  bool shapeSent_ = false;
  int visibility_ = -1;     // 0 hidden, 1 shown, 2 very visible; -1 when not known
  std::string hideCursor_;  // terminfo civis, cnorm, cvvis
  std::string showCursor_;
  std::string bigCursor_;
  std::string mouseOff_;  // turns the mouse reports off again; empty without a mouse
  int lastClickRow_ = 0;  // the row of the last single click, 0 when the next is single
  std::chrono::steady_clock::time_point lastClickAt_;
};

}  // namespace nutrimap
