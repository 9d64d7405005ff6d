#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/terminal_painter.h"
#include "platform/terminal_restore.h"
#include "platform/write_all.h"
#include "ui/cp437.h"
#include "ui/key_names.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace nutrimap {
namespace {

struct FunctionKey {
  int curses;
  Key key;
};

// Keypad keys (A1, A3, C1, C3) and the Find/Select keys that some terminals send for Home
// and End count as those keys.
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_F(1), Key::F1},
    {KEY_F(2), Key::F2},
    {KEY_F(3), Key::F3},
    {KEY_F(4), Key::F4},
    {KEY_F(5), Key::F5},
    {KEY_F(6), Key::F6},
    {KEY_F(7), Key::F7},
    {KEY_F(8), Key::F8},
    {KEY_F(9), Key::F9},
    {KEY_F(10), Key::F10},
    {KEY_HOME, Key::Home},
    {KEY_A1, Key::Home},
    {KEY_FIND, Key::Home},
    {KEY_UP, Key::Up},
    {KEY_PPAGE, Key::PgUp},
    {KEY_A3, Key::PgUp},
    {KEY_LEFT, Key::Left},
    {KEY_RIGHT, Key::Right},
    {KEY_END, Key::End},
    {KEY_C1, Key::End},
    {KEY_SELECT, Key::End},
    {KEY_DOWN, Key::Down},
    {KEY_NPAGE, Key::PgDn},
    {KEY_C3, Key::PgDn},
    {KEY_IC, Key::Ins},
    {KEY_DC, Key::Del},
    {KEY_BTAB, Key::ShiftTab},
    {KEY_ENTER, Key::Enter},
    {KEY_BACKSPACE, Key::Backspace},
};

// The locale the environment names for characters, as the C library looks it up.
std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  return "C";
}

}  // namespace

std::string CodesetOfLocaleName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view rest = name.substr(dot + 1);
  return std::string(rest.substr(0, rest.find('@')));
}

bool IsUtf8Codeset(const char* codeset) {
  if (codeset == nullptr) return false;
  std::string name;
  for (const char* p = codeset; *p != '\0'; ++p)
    if (*p != '-' && *p != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return name == "utf8";
}

namespace {

// Takes the user's locale and says whether the terminal shows UTF-8, from the character set
// the environment names. A locale the system lacks still names its character set: with
// LANG=en_GB.UTF-8 not installed, the terminal is most likely a UTF-8 one all the same.
bool SetUpLocale() {
  std::setlocale(LC_ALL, "");
  if (std::setlocale(LC_CTYPE, "") != nullptr) return IsUtf8Codeset(nl_langinfo(CODESET));
  const bool utf8 = IsUtf8Codeset(CodesetOfLocaleName(EnvironmentLocale()).c_str());
  // Nothing below needs the C library to speak UTF-8, but where the terminal does, the
  // library had better agree.
  if (utf8) std::setlocale(LC_CTYPE, "C.UTF-8");
  return utf8;
}

// A terminfo string capability, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Cursor shapes are a nicety: a terminal that takes no bytes shows the failure at the next
// read or refresh.
void WriteOut(const std::string& bytes) {
  (void)WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' ? term : "(TERM is not set)";
}

// DECSCUSR shapes: blinking underline for insert mode, blinking block for overwrite, as the
// PC's cursor blinks.
int ShapeOf(const CursorState& cursor) {
  return cursor.firstLine != 0 ? 3 : 1;
}

}  // namespace

int AnsiColour(int pcColour) {
  return ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

CellLook LookOfAttribute(uint8_t attr, int colours) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  CellLook look;
  look.blink = (attr & 0x80) != 0;
  if (colours >= 16) {
    look.fg = static_cast<short>(AnsiColour(fg) + (fg & 8));
    look.bg = static_cast<short>(AnsiColour(bg));
    look.pair = static_cast<short>(look.bg * 16 + look.fg);
    return look;
  }
  look.bold = (fg & 8) != 0;
  if (colours >= 8) {
    // A bright colour over its own dark half (light blue on blue) would be bold on the same
    // colour, gone wherever bold is not shown bright: it takes a neighbour of its family.
    static constexpr int kStandIn[8] = {7, 3, 3, 7, 5, 4, 7, 0};
    const int base = (fg & 8) != 0 && (fg & 7) == bg ? kStandIn[bg] : fg & 7;
    look.fg = static_cast<short>(AnsiColour(base));
    look.bg = static_cast<short>(AnsiColour(bg));
    look.pair = static_cast<short>(look.bg * 8 + look.fg);
    return look;
  }
  // Two shades only. Black and blue, the page colours of both colour sets, stay dark; any
  // other background marks a bar, heading, prompt or entry field and is shown in reverse.
  // Black text on blue is the one case where the text is darker than a blue page.
  look.reverse = bg > 1 || (bg == 1 && fg == 0);
  // Grey is the reverse pair's own background (bars, key digits); the coloured backgrounds
  // (key labels, prompts, entry fields) are reversed in bold, so a key's digit and its label
  // stay apart.
  if (bg > 1 && bg < 7) look.bold = true;
  // Blue on black was underlined by the PC's monochrome adapter (the monochrome headings).
  look.underline = bg == 0 && (fg & 7) == 1;
  return look;
}

ShownCell ShowCell(const Cell& cell, int colours, bool asciiOnly) {
  constexpr uint8_t kFullBlock = 219;
  ShownCell shown{Cp437ToUnicode(cell.ch), LookOfAttribute(cell.attr, colours)};
  if (!asciiOnly) return shown;
  shown.glyph = static_cast<unsigned char>(Cp437ToAscii(cell.ch));
  if (cell.ch == kFullBlock) {
    CellLook& look = shown.look;
    if (colours > 0) {
      // The block's colour becomes the background; bold would brighten only the space's ink.
      std::swap(look.fg, look.bg);
      look.bold = false;
      look.pair = 0;
    } else {
      look.reverse = !look.reverse;
    }
  }
  return shown;
}

int UsableColours(int terminalColours, int colourPairs) {
  if (terminalColours >= 16 && colourPairs >= 128) return 16;
  if (terminalColours >= 8 && colourPairs >= 64) return 8;
  return 0;
}

std::optional<std::string> KeyTextOf(bool functionKey, uint32_t code) {
  if (functionKey) {
    for (const FunctionKey& key : kFunctionKeys)
      if (static_cast<uint32_t>(key.curses) == code) return nutrimap::KeyTextOf(key.key);
    return std::nullopt;
  }
  switch (code) {
    case '\r':
    case '\n':
      return nutrimap::KeyTextOf(Key::Enter);
    case 8:
    case 127:
      return nutrimap::KeyTextOf(Key::Backspace);
    case 0:
      // A lone NUL would read as the start of an extended key.
      return std::nullopt;
    default:
      break;
  }
  if (code < 127) return std::string(1, static_cast<char>(code));
  const auto cp437 = UnicodeToCp437(static_cast<char32_t>(code));
  if (!cp437) return std::nullopt;
  return std::string(1, static_cast<char>(*cp437));
}

std::optional<Key> KeyOfMouse(const MouseReport& report, const Screen& shown) {
  static constexpr Key kFunctionKeys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5,
                                          Key::F6, Key::F7, Key::F8, Key::F9, Key::F10};
  if (!report.press) return std::nullopt;
  if (report.button == 64) return Key::Up;
  if (report.button == 65) return Key::Down;
  if (report.button != 0 || report.row != kRows || report.column < 1 || report.column > 79)
    return std::nullopt;
  // A key bar entry is 8 cells from column 8k - 7, its digit first; a blanked entry (while
  // another function runs) shows no digit and takes no click.
  const int entry = (report.column - 1) / 8;
  const char digit = static_cast<char>('0' + (entry + 1) % 10);
  if (shown.At(kRows, entry * 8 + 1).ch != digit) return std::nullopt;
  return kFunctionKeys[entry];
}

std::optional<int> ClickedListRow(const MouseReport& report) {
  if (!report.press || report.button != 0 || report.row < 2 || report.row > 21 ||
      report.column < 1 || report.column > kColumns)
    return std::nullopt;
  return report.row;
}

std::vector<std::string> TooSmallNotice(int columns, int rows) {
  std::ostringstream text;
  text << "NUTRIMAP needs a window of at least " << kColumns << " x " << kRows
       << " characters. This one is " << columns << " x " << rows
       << ". Please make it larger; the program goes on as soon as it fits.";
  std::vector<std::string> lines;
  std::istringstream words(text.str());
  std::string word;
  std::string line;
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    // A word longer than the window is cut into pieces that fit.
    while (word.size() > width) {
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string KeptScreenText(const Screen& screen, bool asciiOnly) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = screen.RowText(row);
    if (asciiOnly)
      for (char& c : line) c = Cp437ToAscii(static_cast<uint8_t>(c));
    else
      line = Cp437ToUtf8(line);
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& line : rows) out += line + "\n";
  return out;
}

Terminal::Terminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("needs a terminal to run in");
  asciiOnly_ = !SetUpLocale();
  // In a single-byte locale (Latin-1 and the like) a typed byte above ASCII is a character
  // of that locale; in the C locale none is, so UTF-8 is still read there.
  localeBytes_ = asciiOnly_ && MB_CUR_MAX == 1 && std::btowc(0xA3) != WEOF;
  ::tcgetattr(STDIN_FILENO, &shellModes_);
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) throw std::runtime_error("cannot use the terminal type " + TermName());
  try {
    SetUp();
  } catch (...) {
    Close();
    throw;
  }
}

void Terminal::SetUp() {
  // Without cursor addressing every drawing would come out as one stream of text.
  if (Capability("cup").empty())
    throw std::runtime_error("cannot use the terminal type " + TermName() +
                             ": it cannot move the cursor");
  // Raw: Ctrl+C, Ctrl+Y and the rest arrive as keys; Esc is answered at once.
  raw();
  nonl();
  noecho();
  // The keys are decoded here from the bytes (curses knows only the terminfo sequences).
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  decoder_ = KeyDecoder(DescribedKeys());
  // Terminals that describe a mouse report clicks and the wheel in the SGR form.
  if (!Capability("kmous").empty()) {
    mouseOff_ = "\x1b[?1006l\x1b[?1000l";
    WriteOut("\x1b[?1000h\x1b[?1006h");
  }
  if (has_colors() && start_color() == OK) {
    colours_ = UsableColours(COLORS, COLOR_PAIRS);
    if (colours_ > 0) {
      // Pair 0 stays the terminal's own colours: the window outside the model and the
      // notice of a small window are erased in them.
      use_default_colors();
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < colours_; ++fg)
          if (bg * colours_ + fg != 0)
            init_pair(static_cast<short>(bg * colours_ + fg), static_cast<short>(fg),
                      static_cast<short>(bg));
    }
  }
  setShape_ = Capability("Ss");
  resetShape_ = StripPadding(Capability("Se"));
  hideCursor_ = StripPadding(Capability("civis"));
  showCursor_ = StripPadding(Capability("cnorm"));
  bigCursor_ = StripPadding(Capability("cvvis"));
  painter_ = TerminalPainter(PaintingStrings());
  Resized();
}

void Terminal::ArmRestore() {
  std::string bytes = mouseOff_ + StripPadding(Capability("sgr0")) + resetShape_ +
                      StripPadding(Capability("cnorm")) + StripPadding(Capability("rmkx"));
  const std::string leaveAlternate = Capability("rmcup");
  const std::string moveTo = Capability("cup");
  if (!leaveAlternate.empty()) {
    bytes += StripPadding(leaveAlternate);
  } else if (!moveTo.empty()) {
    // Without an alternate screen the last screen stays; the shell goes on on a fresh line
    // below it rather than over its bottom row.
    if (const char* bottom = tiparm(moveTo.c_str(), getmaxy(stdscr) - 1, 0))
      bytes += StripPadding(bottom) + "\r\n";
  }
  ArmTerminalRestore(bytes, shellModes_);
}

Terminal::~Terminal() {
  Close();
}

void Terminal::Close() {
  if (curses_ == nullptr) return;
  const bool shapeChanged = shapeSent_;
  // The painter hid and showed the cursor behind curses' back: put it back plainly.
  if (visibility_ != 1) WriteOut(showCursor_);
  WriteOut(mouseOff_);
  curs_set(1);
  endwin();
  if (shapeChanged) WriteOut(resetShape_);
  delscreen(curses_);
  curses_ = nullptr;
  DisarmTerminalRestore();
}

PainterStrings Terminal::PaintingStrings() const {
  PainterStrings strings;
  strings.colours = colours_;
  strings.asciiOnly = asciiOnly_;
  strings.moveTo = [cup = Capability("cup")](int row, int column) {
    const char* bytes = tiparm(cup.c_str(), row - 1, column - 1);
    return bytes != nullptr ? StripPadding(bytes) : std::string();
  };
  const auto parameterised = [](const std::string& capability) {
    return [capability](int value) {
      const char* bytes = tiparm(capability.c_str(), value);
      return bytes != nullptr ? StripPadding(bytes) : std::string();
    };
  };
  // One column right has its own, shorter sequence on most terminals.
  if (const std::string right = Capability("cuf"); !right.empty())
    strings.moveRight = [right = parameterised(right),
                         one = StripPadding(Capability("cuf1"))](int columns) {
      std::string bytes = right(columns);
      return columns == 1 && !one.empty() && one.size() < bytes.size() ? one : bytes;
    };
  strings.setForeground = parameterised(Capability("setaf"));
  strings.setBackground = parameterised(Capability("setab"));
  strings.resetLook = StripPadding(Capability("sgr0"));
  strings.bold = StripPadding(Capability("bold"));
  strings.blink = StripPadding(Capability("blink"));
  strings.reverse = StripPadding(Capability("rev"));
  strings.underline = StripPadding(Capability("smul"));
  strings.bottomRightSafe = tigetflag("am") <= 0 || tigetflag("xenl") > 0;
  if (const std::string cr = StripPadding(Capability("cr")),
      down = StripPadding(Capability("cud1"));
      cr.size() == 1 && !down.empty())
    strings.nextRow = cr + down;
  // The lists of both screens fill rows 2 to 21: a scroll of that region moves a page.
  // Where a scroll of n rows has no sequence, it is n scrolls of one.
  const std::string region = Capability("csr");
  const std::string index = Capability("indn");
  const std::string reverseIndex = Capability("rin");
  strings.scrollUp =
      !index.empty() ? parameterised(index) : RepeatedScroll(StripPadding(Capability("ind")));
  strings.scrollDown = !reverseIndex.empty() ? parameterised(reverseIndex)
                                             : RepeatedScroll(StripPadding(Capability("ri")));
  if (!region.empty() && strings.scrollUp && strings.scrollDown) {
    strings.setRegion = [region](int top, int bottom) {
      const char* bytes = tiparm(region.c_str(), top - 1, bottom - 1);
      return bytes != nullptr ? StripPadding(bytes) : std::string();
    };
    strings.scrollTop = 2;
    strings.scrollBottom = 21;
  }
  return strings;
}

std::string Terminal::CursorBytes(const Screen& screen) {
  std::string bytes;
  const bool shown = screen.CursorShown();
  // Without Ss the two visible levels stand for the two shapes: normal is usually an
  // underline, very visible a block.
  int visibility = 0;
  if (shown) visibility = setShape_.empty() && ShapeOf(screen.HardwareCursor()) == 1 ? 2 : 1;
  if (visibility != visibility_) {
    const std::string& level =
        visibility == 0 ? hideCursor_
                        : (visibility == 2 && !bigCursor_.empty() ? bigCursor_ : showCursor_);
    bytes += level;
    visibility_ = visibility;
    // Some terminals' cnorm resets the shape as well, so it is sent again.
    shape_ = -1;
  }
  if (shown && !setShape_.empty() && ShapeOf(screen.HardwareCursor()) != shape_) {
    shape_ = ShapeOf(screen.HardwareCursor());
    if (const char* shape = tiparm(setShape_.c_str(), shape_)) bytes += StripPadding(shape);
    shapeSent_ = true;
  }
  return bytes;
}

void Terminal::Show(const Screen& screen) {
  if (curses_ == nullptr) return;
  last_ = screen;
  if (tooSmall_) return;
  // One write a screen: the changed cells, then the cursor's place, visibility and shape.
  const std::string cursor = CursorBytes(screen);
  const auto write = [](std::string_view bytes) {
    return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
  };
  if (!painter_.Paint(screen, write, cursor)) {
    // Nor is the cursor's look known after a failed write.
    visibility_ = shape_ = -1;
    CheckHangUp();
  }
}

void Terminal::DrawNotice() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  werase(stdscr);
  const CellLook look = LookOfAttribute(0x07, colours_);
  wattr_set(stdscr, A_NORMAL, look.pair, nullptr);
  const std::vector<std::string> lines = TooSmallNotice(columns, rows);
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t k = 0; k < lines.size() && top + static_cast<int>(k) < rows; ++k) {
    const int left = std::max(0, (columns - static_cast<int>(lines[k].size())) / 2);
    mvwaddnstr(stdscr, top + static_cast<int>(k), left, lines[k].c_str(), columns - left);
  }
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  curs_set(0);
  visibility_ = 0;
  wrefresh(stdscr);
}

void Terminal::Resized() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  tooSmall_ = rows < kRows || columns < kColumns;
  ArmRestore();  // the bottom row moves with the size
  if (tooSmall_) {
    DrawNotice();
    return;
  }
  // Clear the whole window, the part outside the 80 x 25 too, then draw the model afresh.
  // Curses draws nothing else: the painter writes the cells itself.
  wclear(stdscr);
  wrefresh(stdscr);
  painter_.Invalidate();
  visibility_ = -1;
  Show(Screen(last_));
}

void Terminal::CheckHangUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    throw std::runtime_error("the terminal has gone away");
}

std::vector<KeySequence> Terminal::DescribedKeys() {
  struct Described {
    const char* capability;
    Key key;
  };
  static constexpr Described kDescribed[] = {
      {"kf1", Key::F1},        {"kf2", Key::F2},     {"kf3", Key::F3},      {"kf4", Key::F4},
      {"kf5", Key::F5},        {"kf6", Key::F6},     {"kf7", Key::F7},      {"kf8", Key::F8},
      {"kf9", Key::F9},        {"kf10", Key::F10},   {"khome", Key::Home},  {"kcuu1", Key::Up},
      {"kpp", Key::PgUp},      {"kcub1", Key::Left}, {"kcuf1", Key::Right}, {"kend", Key::End},
      {"kcud1", Key::Down},    {"knp", Key::PgDn},   {"kich1", Key::Ins},   {"kdch1", Key::Del},
      {"kcbt", Key::ShiftTab}, {"kent", Key::Enter}, {"ka1", Key::Home},    {"ka3", Key::PgUp},
      {"kc1", Key::End},       {"kc3", Key::PgDn},   {"kfnd", Key::Home},   {"kslt", Key::End},
  };
  std::vector<KeySequence> keys;
  for (const Described& described : kDescribed)
    if (std::string bytes = Capability(described.capability); !bytes.empty())
      keys.push_back({std::move(bytes), described.key});
  return keys;
}

Terminal::Input Terminal::Read(int timeoutMs, std::string& key) {
  // While a sequence is unfinished, a silence of this long ends it (a lone Esc).
  constexpr int kEscapeDelayMs = 25;
  for (;;) {
    while (!decoded_.empty()) {
      const DecodedKey decoded = decoded_.front();
      decoded_.pop_front();
      std::optional<std::string> text;
      if (decoded.mouse) {
        if (const auto mouseKey = KeyOfMouse(decoded.report, last_)) {
          text = nutrimap::KeyTextOf(*mouseKey);
        } else if (const auto row = ClickedListRow(decoded.report)) {
          const auto now = std::chrono::steady_clock::now();
          const bool second = *row == lastClickRow_ && now - lastClickAt_ <= kDoubleClickTime;
          text = ClickTextOf({*row, second});
          // A third press starts again with a single click.
          lastClickRow_ = second ? 0 : *row;
          lastClickAt_ = now;
        }
      } else {
        text = decoded.named ? std::optional(nutrimap::KeyTextOf(decoded.key))
                             : KeyTextOf(false, decoded.character);
      }
      if (text) {
        key = std::move(*text);
        return Input::Key;
      }
    }
    const bool holding = decoder_.Pending();
    wtimeout(stdscr, holding ? kEscapeDelayMs : timeoutMs);
    const int code = wgetch(stdscr);
    if (code == ERR) {
      if (holding) {
        std::vector<DecodedKey> keys;
        decoder_.Timeout(keys);
        decoded_.insert(decoded_.end(), keys.begin(), keys.end());
        continue;
      }
      // A blocking read ends without a key only when interrupted or when the terminal is gone.
      if (timeoutMs < 0) CheckHangUp();
      return Input::Nothing;
    }
    if (code == KEY_RESIZE) {
      Resized();
      return Input::Other;
    }
    std::vector<DecodedKey> keys;
    if (code > 0xff) {
      // Only a key curses decoded itself; without its keypad mode there are none but resizes.
      auto text = KeyTextOf(true, static_cast<uint32_t>(code));
      if (!text) return Input::Other;
      key = std::move(*text);
      return Input::Key;
    }
    if (localeBytes_ && code >= 0x80 && !decoder_.Pending()) {
      if (const wint_t character = std::btowc(code); character != WEOF)
        decoded_.push_back(Character(static_cast<char32_t>(character)));
      continue;
    }
    decoder_.Feed(static_cast<uint8_t>(code), keys);
    decoded_.insert(decoded_.end(), keys.begin(), keys.end());
    if (decoded_.empty() && !decoder_.Pending()) return Input::Other;
  }
}

bool Terminal::WaitForSize() {
  while (tooSmall_) {
    std::string key;
    if (Read(-1, key) == Input::Key && key == KeyTextOf(Key::CtrlC)) return false;
  }
  // Keys typed at the notice were typed blind; the title starts afresh.
  pending_.clear();
  return true;
}

std::optional<std::string> Terminal::TakePending() {
  if (tooSmall_ || pending_.empty()) return std::nullopt;
  std::string key = std::move(pending_.front());
  pending_.pop_front();
  return key;
}

std::string Terminal::Wait() {
  if (curses_ == nullptr) throw std::runtime_error("the terminal is closed");
  for (;;) {
    if (auto key = TakePending()) return *key;
    std::string key;
    // While the notice shows, the user cannot see what a key would do, so keys are dropped.
    if (Read(-1, key) == Input::Key && !tooSmall_) return key;
  }
}

std::optional<std::string> Terminal::Poll() {
  if (curses_ == nullptr) return std::nullopt;
  for (;;) {
    if (auto key = TakePending()) return key;
    std::string key;
    const Input input = Read(0, key);
    if (input == Input::Key && !tooSmall_) return key;
    if (input == Input::Nothing) return std::nullopt;
  }
}

void Terminal::Sleep(std::chrono::milliseconds duration) {
  using std::chrono::steady_clock;
  if (curses_ == nullptr) {
    std::this_thread::sleep_for(duration);
    return;
  }
  const auto deadline = steady_clock::now() + duration;
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return;
    // Reading with a timeout is the sleep: keys typed meanwhile are kept for later, also
    // while the notice shows (a key typed during the title answers the colour question).
    std::string key;
    if (Read(static_cast<int>(left), key) == Input::Key) pending_.push_back(std::move(key));
  }
}

void Terminal::Beep() {
  if (curses_ != nullptr) beep();
}

void Terminal::Tone(int /*hertz*/, double ticks) {
  Beep();
  if (ticks > 0) Sleep(std::chrono::milliseconds(std::lround(ticks * 1000.0 / 18.2)));
}

}  // namespace nutrimap
