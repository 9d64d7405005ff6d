// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The real front end: shows the 80 x 25 screen model on the user's terminal, turns the
// terminal's bytes into keys, mouse reports and pastes, and rings the terminal's bell for the
// speaker. It owns the terminal from construction to Close(): its description (terminfo, the
// one thing taken from ncurses), the modes, the cursor's shape, the window's size, stopping
// for the shell and coming back, and the inputs read ahead while the program sleeps. Its work
// is split by job: terminal_tty.cpp (the tty: description, modes, signals, size),
// terminal_input.cpp (bytes to inputs) and terminal_output.cpp (painting, cursor, notice,
// bell). The mappings it is built on are plain functions, testable without a terminal.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/key_names.h"
#include "base/screen.h"
#include "platform/key_decoder.h"
#include "platform/seams.h"
#include "platform/terminal_look.h"
#include "platform/terminal_painter.h"

namespace nutrimap {

// The key text of what the decoder gave, for a key of the keyboard: a named key, a
// character (Enter for CR and LF, Backspace for BS and DEL), Alt and a letter as its extended
// key. Nothing for a character code page 437 lacks, a NUL, or anything that is no key.
std::optional<std::string> KeyTextOfDecoded(const DecodedKey& decoded);

// A mouse report for the program, when it lies inside a terminal of that many rows and
// columns; nothing for one outside it.
std::optional<MouseEvent> MouseEventOf(const MouseReport& report, int rows, int columns,
                                       std::chrono::milliseconds at);

// The character set a locale's name gives ("UTF-8" in "en_GB.UTF-8@euro"); empty where the
// name gives none ("C", "POSIX").
std::string CodesetOfLocaleName(std::string_view name);
// Whether a character set's name is UTF-8's, however written (UTF-8, utf8, UTF_8).
bool IsUtf8Codeset(const char* codeset);

// How long an unfinished escape sequence waits for its next byte before it ends (a lone Esc
// then being the Esc key), in milliseconds, from the ESCDELAY setting as ncurses reads it:
// a whole number from 1 to 10000. Unset or anything else gives kDefaultEscapeDelayMs, long
// enough for a cursor key's bytes on a slow link and short enough for Esc to feel at once.
inline constexpr int kDefaultEscapeDelayMs = 100;
int EscapeDelayMs(const char* setting);

// The notice shown while the terminal is smaller than the screen, wrapped to its width
// between words; the window's size ("70 x 20") stays on one line.
std::vector<std::string> TooSmallNotice(int columns, int rows);

// The inputs read while the program sleeps (the title), kept for the keyboard's next Wait()
// or Poll() in the order they came, up to a bound on what they hold: each input counted as
// its own size and its text's. An input that does not fit in what is left is dropped, so
// megabytes typed ahead neither fill the memory nor wait to be worked off one by one; one
// that fits is still kept after it.
class TypeAhead {
 public:
  static constexpr size_t kMostBytes = 256 * 1024;
  // False when the input was dropped.
  bool Keep(Input input);
  std::optional<Input> Take();
  void Clear();
  size_t Bytes() const { return bytes_; }

 private:
  std::deque<Input> inputs_;
  size_t bytes_ = 0;
};

// A final screen as it is left on the normal terminal after the program ends: its rows as
// UTF-8 lines (ASCII stand-ins where the terminal cannot show UTF-8), trailing spaces trimmed
// and trailing blank rows dropped.
std::string KeptScreenText(const Screen& screen, bool asciiOnly = false);

class Terminal : public Display, public Keyboard, public Speaker {
 public:
  // Sets up the locale and the terminal; throws std::runtime_error when there is none or
  // it cannot be driven (no cursor addressing), leaving the terminal as it found it.
  // Ctrl+Z, SIGTSTP, SIGTTIN and SIGTTOU stop the program with the terminal given back, where
  // the shell has job control; SIGCONT sets the terminal up again and paints it afresh.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Show(const Screen& screen) override;
  std::string Wait() override;
  std::optional<std::string> Poll() override;
  Input WaitInput() override;
  std::optional<Input> PollInput() override;
  // What the last read brought beyond the input taken is dropped without reading again when
  // that read emptied the terminal a moment ago (kStillEmpty); else the terminal is read too.
  void DropWaiting() override;
  void Beep() override;
  void Tone(int hertz, double ticks) override;

  // Lets time pass while keys typed meanwhile wait for the next Wait() or Poll() and a
  // resize is drawn at once.
  void Sleep(std::chrono::milliseconds duration);

  // Waits, showing a notice, until the window holds the 80 x 25 screen. False when the user
  // gave up with Ctrl+C meanwhile. Inputs at the notice are dropped.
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
  // -- the tty (terminal_tty.cpp)
  void SetUp();
  // Raw modes, the alternate screen, mouse reports and bracketed paste: the terminal as the
  // program uses it, from a blank window.
  void EnterProgramModes();
  void ArmRestore();
  // Acts on the signals noted since the last look: a resize, a stop, a continue. True when
  // the window was drawn anew.
  bool TakeSignals();
  // Gives the terminal back and stops with the signal, where the shell has job control; on
  // coming back, sets the terminal up again and paints the whole model.
  void StopForShell(int signal);
  void ComeBack();
  void ReadSize();
  void CheckHangUp();

  // -- input (terminal_input.cpp)
  enum class Got { Nothing, Input, Other };
  Got Read(int timeoutMs, Input& input);
  // An input from the decoded keys waiting; nothing when they make none yet.
  std::optional<Input> TakeDecoded();
  // An input read ahead during a sleep, unless the notice of a too small terminal shows.
  std::optional<Input> TakePending();

  // -- output (terminal_output.cpp)
  // Writes the bytes; false when the terminal did not take them all.
  bool Send(std::string_view bytes);
  void Resized();
  void DrawNotice();
  PainterStrings PaintingStrings() const;
  // The bytes that show, hide and shape the cursor as the screen wants it, when it changed.
  std::string CursorBytes(const Screen& screen);

  bool open_ = false;
  termios shellModes_{};
  sigset_t waitMask_{};  // the signal mask while waiting for input: the tty's signals let in
  bool jobControl_ = false;
  int rows_ = 0;
  int columns_ = 0;
  int colours_ = 0;
  bool asciiOnly_ = false;
  bool localeBytes_ = false;  // bytes above ASCII are characters of the locale, not UTF-8
  bool tooSmall_ = false;
  Screen last_;  // the model last given to Show, drawn again after a resize or a stop
  TerminalPainter painter_{PainterStrings{}};
  TypeAhead pending_;  // read during a sleep
  KeyDecoder decoder_;
  int escapeDelayMs_ = EscapeDelayMs(std::getenv("ESCDELAY"));
  std::deque<DecodedKey> decoded_;  // keys decoded from one read and not yet taken
  // When the bytes of decoded_ arrived: a mouse report is timed by its arrival, not by when
  // the program got round to it, so a double click stays one however long the first took.
  std::chrono::milliseconds readAt_{0};
  // When the terminal was last seen with nothing more to read: a read that did not fill its
  // buffer, or a wait that ended with nothing. Empty before the first look.
  std::optional<std::chrono::steady_clock::time_point> emptiedAt_;
  bool pasting_ = false;  // between a paste's marks: characters go to pasted_
  std::string pasted_;
  std::string enterModes_;   // smcup, mouse reports and bracketed paste on
  std::string clearScreen_;  // terminfo sgr0 and clear
  std::string bell_;         // terminfo bel
  std::string setShape_;     // terminfo Ss, parameterised by the DECSCUSR shape number
  std::string resetShape_;   // terminfo Se
  int shape_ = -1;           // the shape last sent, -1 when it must be sent again
  int visibility_ = -1;      // 0 hidden, 1 shown, 2 very visible; -1 when not known
  std::string hideCursor_;   // terminfo civis, cnorm, cvvis
  std::string showCursor_;
  std::string bigCursor_;
  std::string mouseOff_;  // turns the mouse reports off again; empty without a mouse
  std::string pasteOff_;  // turns bracketed paste off again; empty without it
};

}  // namespace nutrimap
