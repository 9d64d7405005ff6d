// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The tty side of the terminal front end: the locale, the terminal's description, the modes
// the program sets and gives back (termios, the alternate screen, mouse reports, bracketed
// paste), the restore record armed with what gives them back, the window's size, and the
// tty's signals: a resize draws the window anew, a stop gives the terminal back and stops the
// program as the shell asked, a continue sets everything up again and paints the whole model.
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <stdexcept>

#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_terminfo.h"

namespace nutrimap {
namespace {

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

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' ? term : "(TERM is not set)";
}

// Every key arrives as its bytes, at once: no echo, no line editing, no signals from keys
// (Ctrl+C and Ctrl+Z are keys the program reads), no flow control, no CR to LF. Output goes
// out as it is written, unprocessed: the painter sends every move itself, and the kernel
// need not look at each byte of a screen.
termios ProgramModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST | ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// Whether a stop can hand the terminal to a shell that resumes the program: the program runs
// as a job of its own process group, as a shell with job control starts it. A session
// leader (a program started straight in a window) has no shell to go back to, and the
// kernel would not stop it anyway.
// A shell without job control starts its programs with SIGTSTP ignored.
bool HasJobControl() {
  struct sigaction stop {};
  ::sigaction(SIGTSTP, nullptr, &stop);
  return stop.sa_handler != SIG_IGN && ::getpgrp() != ::getsid(0);
}

}  // namespace

Terminal::Terminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("needs a terminal to run in");
  asciiOnly_ = !SetUpLocale();
  // In a single-byte locale (Latin-1 and the like) a typed byte above ASCII is a character
  // of that locale; in the C locale none is, so UTF-8 is still read there.
  localeBytes_ = asciiOnly_ && MB_CUR_MAX == 1 && std::btowc(0xA3) != WEOF;
  if (::tcgetattr(STDIN_FILENO, &shellModes_) != 0)
    throw std::runtime_error("cannot read the terminal's modes");
  if (!terminfo::Load()) throw std::runtime_error("cannot use the terminal type " + TermName());
  try {
    SetUp();
  } catch (...) {
    Close();
    throw;
  }
}

void Terminal::SetUp() {
  // Without cursor addressing every drawing would come out as one stream of text.
  if (terminfo::String("cup").empty())
    throw std::runtime_error("cannot use the terminal type " + TermName() +
                             ": it cannot move the cursor");
  open_ = true;
  // The keys are decoded here from the bytes, the terminal's own sequences first.
  decoder_ = KeyDecoder(DescribedKeys());
  colours_ = UsableColours(terminfo::Number("colors"), terminfo::Number("pairs"));
  bell_ = terminfo::String("bel");
  if (bell_.empty()) bell_ = "\a";
  setShape_ = terminfo::String("Ss");
  resetShape_ = terminfo::String("Se");
  hideCursor_ = terminfo::String("civis");
  showCursor_ = terminfo::String("cnorm");
  bigCursor_ = terminfo::String("cvvis");
  // Plain colours first, so the clear leaves the window in the terminal's own colours.
  clearScreen_ = terminfo::String("sgr0") + terminfo::String("clear");
  enterModes_ = terminfo::String("smcup");
  // Terminals that describe a mouse report clicks and the wheel in the SGR form.
  if (!terminfo::String("kmous").empty()) {
    enterModes_ += "\x1b[?1000h\x1b[?1006h";
    mouseOff_ = "\x1b[?1006l\x1b[?1000l";
  }
  // Bracketed paste where the description says so, else on the terminals of the xterm
  // family, which all know it (those that report the mouse as xterm does).
  std::string pasteOn = terminfo::String("BE");
  pasteOff_ = terminfo::String("BD");
  if ((pasteOn.empty() || pasteOff_.empty()) && !mouseOff_.empty()) {
    pasteOn = "\x1b[?2004h";
    pasteOff_ = "\x1b[?2004l";
  }
  if (pasteOn.empty()) pasteOff_.clear();
  enterModes_ += pasteOn;
  painter_ = TerminalPainter(PaintingStrings());
  jobControl_ = HasJobControl();
  waitMask_ = CatchTtySignals();
  ReadSize();
  EnterProgramModes();
}

void Terminal::EnterProgramModes() {
  const termios modes = ProgramModes(shellModes_);
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &modes) != 0)
    throw std::runtime_error("cannot set the terminal's modes");
  ArmRestore();
  if (!Send(enterModes_)) CheckHangUp();
  Resized();
}

void Terminal::ArmRestore() {
  std::string bytes = mouseOff_ + pasteOff_ + terminfo::String("sgr0") + resetShape_ + showCursor_ +
                      terminfo::String("rmkx");
  // The cursor goes to the bottom row first: where the alternate screen is missing or turned
  // off (tmux can), the last screen stays and the shell goes on on a fresh line below it.
  bytes += terminfo::Format(terminfo::String("cup"), rows_ - 1, 0);
  if (const std::string leaveAlternate = terminfo::String("rmcup"); !leaveAlternate.empty())
    bytes += leaveAlternate;
  else
    bytes += "\r\n";
  ArmTerminalRestore(bytes, shellModes_);
}

Terminal::~Terminal() {
  Close();
}

void Terminal::Close() {
  if (!open_) {
    terminfo::Unload();
    return;
  }
  open_ = false;
  RestoreTerminalNow();
  DisarmTerminalRestore();
  ReleaseTtySignals();
  terminfo::Unload();
}

void Terminal::ReadSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
    return;
  }
  rows_ = std::max(terminfo::Number("lines"), 1);
  columns_ = std::max(terminfo::Number("cols"), 1);
}

bool Terminal::TakeSignals() {
  const TtySignals noted = TakeTtySignals();
  if (noted.stop != 0) {
    StopForShell(noted.stop);
    return true;
  }
  if (noted.continued) {
    // Continued without our stop (SIGSTOP, or a debugger): the terminal may have been used.
    ComeBack();
    return true;
  }
  if (noted.resized) {
    ReadSize();
    ArmRestore();  // the bottom row moves with the size
    Resized();
    return true;
  }
  return false;
}

void Terminal::StopForShell(int signal) {
  // With no shell to come back to, the program goes on and the screen stays as it is.
  if (!jobControl_) return;
  for (;;) {
    RestoreTerminalNow();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction noting {};
    ::sigaction(signal, &stop, &noting);
    // Ctrl+Z stops the whole job, as the terminal's own Ctrl+Z would; a signal sent to the
    // program stops the program.
    if (signal == SIGTSTP)
      ::kill(0, SIGTSTP);
    else
      ::raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);  // stopped here until continued
    ::pthread_sigmask(SIG_BLOCK, &only, nullptr);
    ::sigaction(signal, &noting, nullptr);
    // The continue is this stop's end, not a note for later.
    sigset_t continued;
    sigemptyset(&continued);
    sigaddset(&continued, SIGCONT);
    const timespec now{};
    while (::sigtimedwait(&continued, nullptr, &now) == SIGCONT) {
    }
    TakeTtySignals();
    // Continued in the background (bg): stopped again until the shell gives the terminal.
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    if (foreground == -1 || foreground == ::getpgrp()) break;
    signal = SIGTTOU;
  }
  ReadSize();
  EnterProgramModes();
}

void Terminal::ComeBack() {
  // Continued in the background without a stop of ours (SIGSTOP, then SIGCONT): the shell
  // has the terminal, so the program gives it back properly and waits for fg.
  if (jobControl_ && ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) {
    StopForShell(SIGTTOU);
    return;
  }
  ReadSize();
  EnterProgramModes();
}

void Terminal::CheckHangUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    throw std::runtime_error("the terminal has gone away");
}

}  // namespace nutrimap
