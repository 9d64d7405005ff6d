// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/utf8.h"

#include <cstdint>

namespace nutrimap {
namespace {

// The bytes that may follow a lead byte in second place; every later byte is 80-BF. The
// narrower ranges after E0, ED, F0 and F4 are what keeps out overlong forms, surrogates and
// code points beyond U+10FFFF.
struct LeadByte {
  size_t length;
  uint8_t payload;  // the lead byte's own bits of the code point
  uint8_t secondLow;
  uint8_t secondHigh;
};

LeadByte LeadOf(uint8_t b) {
  if (b < 0x80) return {1, 0x7F, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x1F, 0x80, 0xBF};
  if (b >= 0xE0 && b <= 0xEF)
    return {3, 0x0F, static_cast<uint8_t>(b == 0xE0 ? 0xA0 : 0x80),
            static_cast<uint8_t>(b == 0xED ? 0x9F : 0xBF)};
  if (b >= 0xF0 && b <= 0xF4)
    return {4, 0x07, static_cast<uint8_t>(b == 0xF0 ? 0x90 : 0x80),
            static_cast<uint8_t>(b == 0xF4 ? 0x8F : 0xBF)};
  return {0, 0, 0, 0};
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  const LeadByte form = LeadOf(lead);
  if (form.length == 0) return {Utf8Status::Invalid, 0, 1};
  char32_t code = lead & form.payload;
  for (size_t k = 1; k < form.length; ++k) {
    if (k == bytes.size()) return {Utf8Status::Incomplete, 0, bytes.size()};
    const auto b = static_cast<uint8_t>(bytes[k]);
    const uint8_t low = k == 1 ? form.secondLow : 0x80;
    const uint8_t high = k == 1 ? form.secondHigh : 0xBF;
    if (b < low || b > high) return {Utf8Status::Invalid, 0, 1};
    code = (code << 6) | (b & 0x3F);
  }
  return {Utf8Status::Complete, code, form.length};
}

size_t Utf8Length(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const Utf8Char one = DecodeUtf8(text.substr(i));
    if (one.status != Utf8Status::Complete) break;
    i += one.length;
  }
  return i;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace nutrimap
