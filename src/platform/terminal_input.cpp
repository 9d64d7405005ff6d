// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The input side of the terminal front end: every byte waiting on the terminal is read at
// once into the key decoder, and what it decodes becomes the program's inputs: key texts,
// mouse reports inside the window, and pastes gathered whole between their marks. Ctrl+Z is
// the stop of job control, not a key. Waiting is one ppoll, in which the tty's signals are
// let in; an unfinished escape sequence waits the escape delay (ESCDELAY) and no longer.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cwchar>
#include <stdexcept>
#include <thread>
#include <utility>

#include "base/cp437.h"
#include "base/key_code.h"
#include "base/key_names.h"
#include "platform/terminal.h"
#include "platform/terminal_terminfo.h"

namespace nutrimap {
namespace {

// A paste whose end mark has not come after this long a silence ends all the same, so a
// terminal that lost the mark leaves the keyboard working.
constexpr int kPasteSilenceMs = 1000;
// A paste longer than this keeps its first characters; no field holds more than a line.
constexpr size_t kLongestPaste = 65536;
constexpr char32_t kCtrlZ = 0x1a;
// How long after a read that emptied the terminal it is still taken as empty, so the
// keyboard can be emptied without asking it again: far below a key's auto-repeat (30 ms)
// and the quickest typist's gap between two keys.
constexpr std::chrono::microseconds kStillEmpty{1000};

std::chrono::milliseconds Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

// A pasted character as the model holds it; NUL for one code page 437 lacks.
char PastedCharacter(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  const auto cp437 = UnicodeToCp437(character);
  return cp437 ? static_cast<char>(*cp437) : '\0';
}

}  // namespace

std::optional<std::string> KeyTextOfDecoded(const DecodedKey& decoded) {
  switch (decoded.kind) {
    case DecodedKey::Kind::Named:
      return KeyTextOf(decoded.key);
    case DecodedKey::Kind::Alt:
      return ExtendedKeyText(AltScanCode(static_cast<char>(decoded.character)));
    case DecodedKey::Kind::Character:
      break;
    default:
      return std::nullopt;
  }
  const char32_t code = decoded.character;
  switch (code) {
    case '\r':
    case '\n':
      return KeyTextOf(Key::Enter);
    case 8:
    case 127:
      return KeyTextOf(Key::Backspace);
    case 0:
      // A lone NUL would read as the start of an extended key.
      return std::nullopt;
    default:
      break;
  }
  if (code < 127) return std::string(1, static_cast<char>(code));
  const auto cp437 = UnicodeToCp437(code);
  if (!cp437) return std::nullopt;
  return std::string(1, static_cast<char>(*cp437));
}

int EscapeDelayMs(const char* setting) {
  if (setting == nullptr) return kDefaultEscapeDelayMs;
  const std::string_view text(setting);
  int ms = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (error != std::errc() || end != text.data() + text.size() || ms < 1 || ms > 10000)
    return kDefaultEscapeDelayMs;
  return ms;
}

std::optional<MouseEvent> MouseEventOf(const MouseReport& report, int rows, int columns,
                                       std::chrono::milliseconds at) {
  if (report.row < 1 || report.row > rows || report.column < 1 || report.column > columns)
    return std::nullopt;
  return MouseEvent{report.button, report.press, report.row, report.column, at};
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
      {"kf11", Key::F11},      {"kf12", Key::F12},
  };
  std::vector<KeySequence> keys;
  for (const Described& described : kDescribed)
    if (std::string bytes = terminfo::String(described.capability); !bytes.empty())
      keys.push_back({std::move(bytes), described.key});
  return keys;
}

std::optional<Input> Terminal::TakeDecoded() {
  while (!decoded_.empty()) {
    const DecodedKey decoded = decoded_.front();
    decoded_.pop_front();
    using Kind = DecodedKey::Kind;
    if (pasting_) {
      if (decoded.kind == Kind::Character) {
        if (pasted_.size() < kLongestPaste) pasted_ += PastedCharacter(decoded.character);
      } else if (decoded.kind == Kind::PasteEnd) {
        pasting_ = false;
        return Input{Input::Kind::Paste, std::exchange(pasted_, {}), {}};
      }
      continue;
    }
    switch (decoded.kind) {
      case Kind::PasteStart:
        pasting_ = true;
        pasted_.clear();
        continue;
      case Kind::Mouse:
        if (const auto event = MouseEventOf(decoded.report, rows_, columns_, readAt_))
          return Input{Input::Kind::Mouse, {}, *event};
        continue;
      case Kind::Character:
        if (decoded.character == kCtrlZ) {
          StopForShell(SIGTSTP);
          continue;
        }
        break;
      default:
        break;
    }
    if (auto text = KeyTextOfDecoded(decoded)) return Input{Input::Kind::Key, std::move(*text), {}};
  }
  return std::nullopt;
}

Terminal::Got Terminal::Read(int timeoutMs, Input& input) {
  for (;;) {
    if (TakeSignals()) return Got::Other;
    if (auto taken = TakeDecoded()) {
      input = std::move(*taken);
      return Got::Input;
    }
    const bool holding = decoder_.Pending();
    const bool pasting = decoder_.Pasting() && !holding;
    // While a sequence is unfinished, a silence of the escape delay ends it (a lone Esc).
    int waitMs = holding ? escapeDelayMs_ : timeoutMs;
    if (pasting && (waitMs < 0 || waitMs > kPasteSilenceMs)) waitMs = kPasteSilenceMs;
    pollfd terminal{STDIN_FILENO, POLLIN, 0};
    const timespec wait{waitMs / 1000, (waitMs % 1000) * 1000000L};
    const int ready = ::ppoll(&terminal, 1, waitMs < 0 ? nullptr : &wait, &waitMask_);
    if (ready < 0) {
      if (errno == EINTR) continue;  // a signal: the top of the loop acts on it
      throw std::runtime_error("cannot wait for the terminal");
    }
    if (ready == 0) {
      emptiedAt_ = std::chrono::steady_clock::now();
      std::vector<DecodedKey> keys;
      if (holding)
        decoder_.Timeout(keys);
      else if (pasting && waitMs == kPasteSilenceMs)
        decoder_.EndPaste(keys);
      else
        return Got::Nothing;
      decoded_.insert(decoded_.end(), keys.begin(), keys.end());
      continue;
    }
    char bytes[4096];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) throw std::runtime_error("the terminal has gone away");
    readAt_ = Now();
    if (static_cast<size_t>(got) < sizeof bytes)
      emptiedAt_ = std::chrono::steady_clock::now();
    else
      emptiedAt_.reset();
    std::vector<DecodedKey> keys;
    for (ssize_t k = 0; k < got; ++k) {
      const auto byte = static_cast<uint8_t>(bytes[k]);
      if (localeBytes_ && byte >= 0x80 && !decoder_.Pending()) {
        if (const wint_t character = std::btowc(byte); character != WEOF)
          keys.push_back(Character(static_cast<char32_t>(character)));
        continue;
      }
      decoder_.Feed(byte, keys);
    }
    decoded_.insert(decoded_.end(), keys.begin(), keys.end());
  }
}

bool TypeAhead::Keep(Input input) {
  const size_t size = sizeof(Input) + input.text.size();
  if (bytes_ + size > kMostBytes) return false;
  bytes_ += size;
  inputs_.push_back(std::move(input));
  return true;
}

std::optional<Input> TypeAhead::Take() {
  if (inputs_.empty()) return std::nullopt;
  Input input = std::move(inputs_.front());
  inputs_.pop_front();
  bytes_ -= sizeof(Input) + input.text.size();
  return input;
}

void TypeAhead::Clear() {
  inputs_.clear();
  bytes_ = 0;
}

bool Terminal::WaitForSize() {
  while (tooSmall_) {
    Input input;
    if (Read(-1, input) == Got::Input && input.kind == Input::Kind::Key &&
        input.text == KeyTextOf(Key::CtrlC))
      return false;
  }
  // Keys typed at the notice were typed blind; the title starts afresh.
  pending_.Clear();
  return true;
}

std::optional<Input> Terminal::TakePending() {
  if (tooSmall_) return std::nullopt;
  return pending_.Take();
}

Input Terminal::WaitInput() {
  if (!open_) throw std::runtime_error("the terminal is closed");
  for (;;) {
    if (auto input = TakePending()) return std::move(*input);
    Input input;
    // While the notice shows, the user cannot see what an input would do, so it is dropped.
    if (Read(-1, input) == Got::Input && !tooSmall_) return input;
  }
}

std::optional<Input> Terminal::PollInput() {
  if (!open_) return std::nullopt;
  for (;;) {
    if (auto input = TakePending()) return input;
    Input input;
    const Got got = Read(0, input);
    if (got == Got::Input && !tooSmall_) return input;
    if (got == Got::Nothing) return std::nullopt;
  }
}

void Terminal::DropWaiting() {
  if (!open_) return;
  // As PollInput() until nothing is left: the inputs kept from a sleep go first (not while
  // the notice shows, where a poll leaves them), then what the last read brought, each taken
  // as a poll takes it (a Ctrl+Z among them still stops, a paste's marks still count).
  if (!tooSmall_) pending_.Clear();
  while (TakeDecoded()) {
  }
  // The list throws its type-ahead away after every move, so this comes right after the read
  // that brought the key. When that read emptied the terminal a moment ago, nothing can have
  // come since but what a person types within kStillEmpty of the key, which counts as typed
  // after it: the terminal is not asked again, and a key costs no call of its own here. An
  // unfinished sequence is still waited for, as a poll waits for it.
  using std::chrono::steady_clock;
  if (emptiedAt_ && !decoder_.Pending() && steady_clock::now() - *emptiedAt_ < kStillEmpty) return;
  while (PollInput()) {
  }
}

std::string Terminal::Wait() {
  for (;;) {
    Input input = WaitInput();
    if (input.kind == Input::Kind::Key) return std::move(input.text);
  }
}

std::optional<std::string> Terminal::Poll() {
  while (auto input = PollInput())
    if (input->kind == Input::Kind::Key) return std::move(input->text);
  return std::nullopt;
}

void Terminal::Sleep(std::chrono::milliseconds duration) {
  using std::chrono::steady_clock;
  if (!open_) {
    std::this_thread::sleep_for(duration);
    return;
  }
  const auto deadline = steady_clock::now() + duration;
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return;
    // Reading with a timeout is the sleep: inputs meanwhile are kept for later, also while
    // the notice shows (a key typed during the title answers the colour question).
    Input input;
    if (Read(static_cast<int>(left), input) == Got::Input) pending_.Keep(std::move(input));
  }
}

}  // namespace nutrimap
