// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/cp437.h"

#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "base/utf8.h"

namespace nutrimap {
namespace {

// Codes 0-31 and 127 are the PC's graphic glyphs (the arrows 24-27 frame error messages).
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~',
    U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',
};
// The ASCII stand-ins of the codes outside printable ASCII: 0-31, then 127, then 128-255.
constexpr std::string_view kAsciiControls = " oo****o#o#*****><|!PS-|^v><L-^v";
constexpr char kAsciiHouse = '^';
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"     // 128-143: accented letters
    "EaAooouuyOUc#YPf"     // 144-159: more of them, cent, pound, yen, peseta, florin
    "aiounNao?--//!<>"     // 160-175: ... inverted marks, halves and quarters, guillemets
    ":%#|++++++|+++++"     // 176-191: shades, box lines
    "++++-++++++++=++"     // 192-207
    "+++++++++++ _[]\""   // 208-223: ... the full block, the half blocks
    "aBGpSsutFOOd8fen"     // 224-239: Greek letters, infinity
    "=+><()/~o..vn2# ";    // 240-255: signs, degree, dots, root, square, no-break space
static_assert(kAsciiControls.size() == 32 && kAsciiHigh.size() == 128);
// clang-format on

const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, uint8_t> t;
    // Printable ASCII and the high half map back; control glyphs are output only.
    for (int code = 255; code >= 32; --code) t[kGlyphs[code]] = static_cast<uint8_t>(code);
    t[U' '] = 32;
    t[U'\u00A0'] = 32;
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  return kGlyphs[code];
}

std::optional<uint8_t> UnicodeToCp437(char32_t cp) {
  const auto& table = ReverseTable();
  auto it = table.find(cp);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

char Cp437ToAscii(uint8_t code) {
  if (code < 32) return kAsciiControls[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return kAsciiHouse;
  return kAsciiHigh[code - 128];
}

namespace {

// Whether eight bytes are all printable ASCII, 32 to 126: none has its high bit, none is
// below 32 and none is 127 (the word tricks for "a byte less than n" and "a zero byte").
bool AllPlain(uint64_t bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighs = 0x8080808080808080;
  const uint64_t below32 = (bytes - kOnes * 32) & ~bytes & kHighs;
  const uint64_t other = bytes ^ (kOnes * 127);
  const uint64_t house = (other - kOnes) & ~other & kHighs;
  return ((bytes & kHighs) | below32 | house) == 0;
}

}  // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  // Printable ASCII is itself, and most text is nothing else: it goes across a run at a
  // time, found eight bytes a step, and only the glyphs around it are encoded one by one.
  const auto plain = [](char c) { return c >= 32 && c < 127; };
  for (size_t at = 0; at < cp437.size();) {
    size_t end = at;
    for (uint64_t eight; end + 8 <= cp437.size(); end += 8) {
      std::memcpy(&eight, cp437.data() + end, 8);
      if (!AllPlain(eight)) break;
    }
    while (end < cp437.size() && plain(cp437[end])) ++end;
    out.append(cp437.data() + at, end - at);
    if (end == cp437.size()) return;
    AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(cp437[end])));
    at = end + 1;
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendCp437AsUtf8(out, cp437);
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Char one = DecodeUtf8(utf8.substr(i));
    if (one.status != Utf8Status::Complete) {
      out += '?';
      ++i;
      continue;
    }
    i += one.length;
    const std::optional<uint8_t> code =
        one.code < 0x80 ? static_cast<uint8_t>(one.code) : UnicodeToCp437(one.code);
    out += code ? static_cast<char>(*code) : '?';
  }
  return out;
}

uint8_t UpperCase437(uint8_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<uint8_t>(code - 32);
  switch (code) {
    case 132:
      return 142;
    case 148:
      return 153;
    case 129:
      return 154;
    case 130:
      return 144;
    case 164:
      return 165;
    case 134:
      return 143;
    case 135:
      return 128;
    default:
      return code;
  }
}

std::string UpperCase437(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCase437(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace nutrimap
