// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "base/utf8.h"

namespace nutrimap {
namespace {

constexpr uint8_t kEsc = 0x1b;
// Longer than any key sequence; a run past it is noise and is dropped.
constexpr size_t kLongestSequence = 32;
// Bracketed paste: the terminal sends the pasted text between these.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

struct BuiltIn {
  const char* bytes;
  Key key;
};

// Sequences as they stand once modifiers are taken out (see Normalised): "\x1b[1;5A" is
// looked up as "\x1b[A", "\x1b[3;2~" as "\x1b[3~".
constexpr BuiltIn kBuiltIns[] = {
    // Cursor keys: normal and application mode; rxvt's shifted and controlled forms.
    {"\x1b[A", Key::Up},
    {"\x1b[B", Key::Down},
    {"\x1b[C", Key::Right},
    {"\x1b[D", Key::Left},
    {"\x1bOA", Key::Up},
    {"\x1bOB", Key::Down},
    {"\x1bOC", Key::Right},
    {"\x1bOD", Key::Left},
    {"\x1b[a", Key::Up},
    {"\x1b[b", Key::Down},
    {"\x1b[c", Key::Right},
    {"\x1b[d", Key::Left},
    {"\x1bOa", Key::Up},
    {"\x1bOb", Key::Down},
    {"\x1bOc", Key::Right},
    {"\x1bOd", Key::Left},
    // Home and End: xterm's two modes, the VT220 keys of the Linux console, tmux and screen,
    // and rxvt's own numbers.
    {"\x1b[H", Key::Home},
    {"\x1bOH", Key::Home},
    {"\x1b[1~", Key::Home},
    {"\x1b[7~", Key::Home},
    {"\x1b[F", Key::End},
    {"\x1bOF", Key::End},
    {"\x1b[4~", Key::End},
    {"\x1b[8~", Key::End},
    {"\x1b[2~", Key::Ins},
    {"\x1b[3~", Key::Del},
    {"\x1b[5~", Key::PgUp},
    {"\x1b[6~", Key::PgDn},
    // F1-F5: xterm's SS3 and modified CSI forms, the VT220 numbers, the Linux console's own.
    {"\x1bOP", Key::F1},
    {"\x1bOQ", Key::F2},
    {"\x1bOR", Key::F3},
    {"\x1bOS", Key::F4},
    {"\x1b[P", Key::F1},
    {"\x1b[Q", Key::F2},
    {"\x1b[R", Key::F3},
    {"\x1b[S", Key::F4},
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
    {"\x1b[23~", Key::F11},
    {"\x1b[24~", Key::F12},
    {"\x1b[Z", Key::ShiftTab},
    {"\x1bOM", Key::Enter},  // the keypad's Enter in application mode
};

bool IsParameter(uint8_t byte) {
  return byte >= 0x30 && byte <= 0x3f;
}
bool IsIntermediate(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2f;
}
bool IsFinal(uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// A finished CSI or SS3 sequence without its modifiers: the parameters after the first ';'
// go, a first parameter of 1 before a letter goes (xterm's "\x1b[1;5H"), SS3's modifier
// digits go ("\x1bO5A"), and rxvt's ^ $ @ endings (Ctrl, Shift, both) become ~.
std::string Normalised(std::string_view sequence) {
  const std::string_view lead = sequence.substr(0, 2);
  std::string_view params = sequence.substr(2, sequence.size() - 3);
  char final = sequence.back();
  if (final == '^' || final == '$' || final == '@') final = '~';
  if (const size_t semicolon = params.find(';'); semicolon != std::string_view::npos)
    params = params.substr(0, semicolon);
  if (lead[1] == 'O' || (final != '~' && params == "1")) params = {};
  std::string out(lead);
  out += params;
  out += final;
  return out;
}

// The old mouse report (X10's, as GNU screen and the Linux console pass it on whatever was
// asked): ESC [ M and three bytes, the button code, column and row, each plus 32.
constexpr std::string_view kOldMouseReport = "\x1b[M";
constexpr size_t kOldMouseReportLength = kOldMouseReport.size() + 3;

// A report from its button code, column and row. Modifier bits (Shift 4, Alt 8, Ctrl 16) are
// taken out; motion reports (32) and buttons past the wheel's are dropped.
std::optional<MouseReport> ReportOf(int button, int column, int row, bool press) {
  if (button < 0 || button > 127 || (button & 32) != 0) return std::nullopt;
  if (column < 1 || column > kMaxMouseCoordinate || row < 1 || row > kMaxMouseCoordinate)
    return std::nullopt;
  return MouseReport{button & ~(4 | 8 | 16), column, row, press};
}

// The old forms' code is the button plus 32 and names no button on a release (its low bits
// 3, the wheel aside): that release is the left button's.
std::optional<MouseReport> OldFormReport(int code, int column, int row) {
  const int button = code - 32;
  if (button >= 0 && (button & 64) == 0 && (button & 3) == 3)
    return ReportOf(button & ~3, column, row, false);
  return ReportOf(button, column, row, true);
}

// The three numbers of an SGR or urxvt mouse report ("0;12;5"); nothing unless all three are
// whole numbers in range.
std::optional<MouseReport> MouseReportOf(std::string_view numbers, bool press, bool urxvt) {
  int values[3] = {};
  const char* at = numbers.data();
  const char* const end = numbers.data() + numbers.size();
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (at == end || *at != ';') return std::nullopt;
      ++at;
    }
    const auto [next, error] = std::from_chars(at, end, values[k]);
    if (error != std::errc() || next == at) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  const auto [button, column, row] = values;
  if (urxvt) return OldFormReport(button, column, row);
  return ReportOf(button, column, row, press);
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeySequence> extra) {
  for (KeySequence& sequence : extra)
    if (sequence.bytes.size() >= 2 && static_cast<uint8_t>(sequence.bytes[0]) == kEsc)
      sequences_.push_back(std::move(sequence));
  for (const BuiltIn& builtIn : kBuiltIns) sequences_.push_back({builtIn.bytes, builtIn.key});
}

bool KeyDecoder::LookUp(std::string_view bytes, std::vector<DecodedKey>& out) const {
  for (const KeySequence& sequence : sequences_)
    if (sequence.bytes == bytes) {
      out.push_back(NamedKey(sequence.key));
      return true;
    }
  return false;
}

bool KeyDecoder::IsPrefix(std::string_view bytes) const {
  for (const KeySequence& sequence : sequences_)
    if (sequence.bytes.size() > bytes.size() && sequence.bytes.starts_with(bytes)) return true;
  return false;
}

void KeyDecoder::Feed(uint8_t byte, std::vector<DecodedKey>& out) {
  if (pasting_) {
    FeedPasted(byte, out);
    return;
  }
  if (discarding_) {
    if (IsParameter(byte) || IsIntermediate(byte)) return;
    discarding_ = false;
    if (IsFinal(byte)) return;
  }
  if (held_.empty()) {
    if (byte == kEsc) {
      held_.push_back(static_cast<char>(byte));
    } else if (byte < 0x80) {
      out.push_back(Character(byte));
    } else {
      FeedUtf8(byte, out);
    }
    return;
  }
  if (static_cast<uint8_t>(held_[0]) == kEsc) {
    FeedEscape(byte, out);
  } else {
    FeedUtf8(byte, out);
  }
}

void KeyDecoder::FeedPasted(uint8_t byte, std::vector<DecodedKey>& out) {
  if (byte == static_cast<uint8_t>(kPasteEnd[endMatched_])) {
    if (++endMatched_ < kPasteEnd.size()) return;
    endMatched_ = 0;
    pasting_ = false;
    held_.clear();
    out.push_back(PasteMark(false));
    return;
  }
  // What looked like the end mark was text: its bytes are controls and brackets, given as
  // they came (the Esc among them a character, as everything pasted is).
  const std::string_view seen = kPasteEnd.substr(0, endMatched_);
  endMatched_ = 0;
  for (const char before : seen) out.push_back(Character(static_cast<uint8_t>(before)));
  if (byte == static_cast<uint8_t>(kPasteEnd[0])) {
    endMatched_ = 1;
  } else if (!held_.empty() || byte >= 0x80) {
    FeedUtf8(byte, out);
  } else {
    out.push_back(Character(byte));
  }
}

void KeyDecoder::FeedUtf8(uint8_t byte, std::vector<DecodedKey>& out) {
  held_.push_back(static_cast<char>(byte));
  const Utf8Char one = DecodeUtf8(held_);
  if (one.status == Utf8Status::Incomplete) return;
  const bool alone = held_.size() == 1;
  held_.clear();
  if (one.status == Utf8Status::Complete) {
    out.push_back(Character(one.code));
    return;
  }
  // A byte that starts no character is dropped; one that breaks the character before it
  // drops that character and is read afresh.
  if (alone) return;
  if (pasting_)
    FeedPasted(byte, out);
  else
    Feed(byte, out);
}

void KeyDecoder::FeedEscape(uint8_t byte, std::vector<DecodedKey>& out) {
  // The old mouse report's three bytes are taken as they come, whatever they are: none of
  // them is ever a key.
  if (held_.starts_with(kOldMouseReport)) {
    held_.push_back(static_cast<char>(byte));
    if (held_.size() < kOldMouseReportLength) return;
    const auto number = [this](size_t k) { return static_cast<uint8_t>(held_[k]); };
    const auto report = OldFormReport(number(3), number(4) - 32, number(5) - 32);
    held_.clear();
    if (report) out.push_back(Mouse(*report));
    return;
  }
  if (held_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      held_.push_back(static_cast<char>(byte));
      return;
    }
    held_.clear();
    // Esc and a letter at once is Alt and the letter, as terminals send it. Esc followed by
    // anything else (or typed just before another key) is Esc and then that key.
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
      out.push_back(AltKey(static_cast<char>(byte)));
      return;
    }
    out.push_back(NamedKey(Key::Esc));
    Feed(byte, out);
    return;
  }
  held_.push_back(static_cast<char>(byte));
  if (held_ == kPasteStart) {
    held_.clear();
    pasting_ = true;
    out.push_back(PasteMark(true));
    return;
  }
  // A paste's end mark without its start (the start cut off) marks nothing.
  if (held_ == kPasteEnd) {
    held_.clear();
    return;
  }
  if (LookUp(held_, out)) {
    held_.clear();
    return;
  }
  if (held_ == kOldMouseReport) return;
  if (IsPrefix(held_) && held_.size() < kLongestSequence) return;
  const bool ss3 = held_[1] == 'O';
  // The Linux console's "\x1b[[" takes exactly one more byte.
  if (held_.size() == 4 && held_[2] == '[') {
    held_.clear();
    return;
  }
  const bool modifierByte = IsParameter(byte) && (!ss3 || byte <= '9' || byte == ';');
  if (held_.size() >= kLongestSequence) {
    held_.clear();
    discarding_ = IsParameter(byte) || IsIntermediate(byte);
  } else if (modifierByte || (!ss3 && IsIntermediate(byte) && byte != '$')) {
    return;
  } else if (IsFinal(byte) || byte == '$') {
    FinishControlSequence(out);
  } else {
    // A control or 8-bit byte inside a sequence breaks it; the byte is read afresh.
    held_.clear();
    Feed(byte, out);
  }
}

void KeyDecoder::FinishControlSequence(std::vector<DecodedKey>& out) {
  const std::string sequence = std::exchange(held_, {});
  const char final = sequence.back();
  if (sequence[1] == 'O' && sequence.size() == 3) {
    // The keypad in application mode: digits, operators and '='.
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') {
      out.push_back(Character(static_cast<char32_t>(kKeypad[final - 'j'])));
      return;
    }
    if (final == 'X') {
      out.push_back(Character('='));
      return;
    }
  }
  if (sequence.size() > 3 && sequence[2] == '<' && (final == 'M' || final == 'm')) {
    if (const auto report =
            MouseReportOf(sequence.substr(3, sequence.size() - 4), final == 'M', false))
      out.push_back(Mouse(*report));
    return;
  }
  // urxvt's form: ESC [ code ; column ; row M, the code as in the old form. A sequence of
  // three numbers ending in M is no key's.
  if (final == 'M' && std::count(sequence.begin(), sequence.end(), ';') == 2) {
    if (const auto report = MouseReportOf(sequence.substr(2, sequence.size() - 3), true, true))
      out.push_back(Mouse(*report));
    return;
  }
  // Sequences of keys the program has no use for (F13, focus) are dropped.
  LookUp(Normalised(sequence), out);
}

void KeyDecoder::Timeout(std::vector<DecodedKey>& out) {
  if (pasting_) {
    // The bytes of an end mark begun are text after all.
    for (const char before : kPasteEnd.substr(0, std::exchange(endMatched_, 0)))
      out.push_back(Character(static_cast<uint8_t>(before)));
    held_.clear();
    return;
  }
  const std::string held = std::exchange(held_, {});
  discarding_ = false;
  if (held.empty() || static_cast<uint8_t>(held[0]) != kEsc) return;
  // Esc alone, or Esc typed just before '[' or 'O'; a longer unfinished sequence is noise.
  if (held.size() <= 2) out.push_back(NamedKey(Key::Esc));
  if (held.size() == 2) out.push_back(Character(static_cast<uint8_t>(held[1])));
}

void KeyDecoder::EndPaste(std::vector<DecodedKey>& out) {
  if (!pasting_) return;
  Timeout(out);
  pasting_ = false;
  out.push_back(PasteMark(false));
}

std::vector<DecodedKey> DecodeKeys(std::string_view bytes, std::vector<KeySequence> extra) {
  KeyDecoder decoder(std::move(extra));
  std::vector<DecodedKey> out;
  for (const char byte : bytes) decoder.Feed(static_cast<uint8_t>(byte), out);
  decoder.Timeout(out);
  return out;
}

}  // namespace nutrimap
