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
#include <vector>

#include "platform/key_decoder.h"
#include "platform/seams.h"
#include "ui/screen.h"

struct screen;  // ncurses' SCREEN

namespace nutrimap {

// How the cells of one PC attribute byte look on a terminal with `colours` usable colours
// (16, 8 or 0). Colour pair numbers are 16 x background + foreground (8 x on an 8-colour
// terminal) in terminal colour numbers, so pair 0 is black on black.
struct CellLook {
  short pair = 0;
  short fg = -1;  // terminal colour numbers; -1 on a terminal without colours
  short bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const CellLook&) const = default;
};

// The terminal's number for a PC colour's low three bits (PC blue 1 is ANSI blue 4).
int AnsiColour(int pcColour);

CellLook LookOfAttribute(uint8_t attr, int colours);

// How many colours the program uses, given what the terminal reports: 16 when the bright
// half and all 128 pairs are there, 8 with 64 pairs, else none.
int UsableColours(int terminalColours, int colourPairs);

// The key text for what the wide-character reader gave: a character, or a function key's
// code (KEY_...). Nothing for keys the program has no use for or characters code page 437
// lacks.
std::optional<std::string> KeyTextOf(bool functionKey, uint32_t code);

// The notice shown while the terminal is smaller than the screen, wrapped to its width.
std::vector<std::string> TooSmallNotice(int columns, int rows);

// A final screen as it is left on the normal terminal after the program ends: its rows as
// UTF-8 lines, trailing spaces trimmed and trailing blank rows dropped.
std::string KeptScreenText(const Screen& screen);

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
  void DrawCell(int row, int column, const Cell& cell);
  void PlaceCursor(const CursorState& cursor, bool shown);
  void CheckHangUp();
  void ArmRestore();

  ::screen* curses_ = nullptr;
  termios shellModes_{};
  int colours_ = 0;
  bool tooSmall_ = false;
  Screen last_;              // the model last given to Show, drawn again after a resize
  bool drawnValid_ = false;  // the terminal shows last_ as it stands
  std::deque<std::string> pending_;
  KeyDecoder decoder_;
  std::deque<DecodedKey> decoded_;  // keys decoded from one read and not yet taken
  std::string setShape_;            // terminfo Ss, parameterised by the DECSCUSR shape number
  std::string resetShape_;          // terminfo Se
  int shape_ = -1;                  // the shape last sent, -1 when it must be sent again
  bool shapeSent_ = false;
  int visibility_ = -1;
};

}  // namespace nutrimap
