// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/utf8.h"

#include <gtest/gtest.h>

#include "base/cp437.h"

namespace nutrimap {
namespace {

// The length depends on the status: the whole character when complete, the bytes present when
// incomplete, and 1 when invalid, so a caller can step over one bad byte and try again at the
// next.
TEST(Utf8Decoder, TakesWellFormedCharactersWaitsOnCutOnesAndRefusesTheRest) {
  struct Case {
    const char* name;
    std::string_view bytes;
    Utf8Status status;
    char32_t code;
    size_t length;
  };
  using S = Utf8Status;
  // The rows sit on the edges of each length. A cut text counts as incomplete only while more
  // bytes could still complete it: E2 96 may, but E0 9F is already overlong and is invalid at
  // once.
  const Case cases[] = {
      {"ASCII, the rest left", "A\xC2", S::Complete, U'A', 1},
      {"NUL", std::string_view("\0", 1), S::Complete, 0, 1},
      {"two bytes, smallest", "\xC2\x80", S::Complete, 0x80, 2},
      {"pound sign", "\xC2\xA3", S::Complete, U'£', 2},
      {"three bytes, smallest", "\xE0\xA0\x80", S::Complete, 0x800, 3},
      {"full block", "\xE2\x96\x88", S::Complete, U'█', 3},
      {"last before the surrogates", "\xED\x9F\xBF", S::Complete, 0xD7FF, 3},
      {"four bytes, smallest", "\xF0\x90\x80\x80", S::Complete, 0x10000, 4},
      {"largest code point", "\xF4\x8F\xBF\xBF", S::Complete, 0x10FFFF, 4},
      {"lead of two, alone", "\xC3", S::Incomplete, 0, 1},
      {"three cut after two", "\xE2\x96", S::Incomplete, 0, 2},
      {"four cut after three", "\xF0\x9F\x98", S::Incomplete, 0, 3},
      {"stray continuation", "\x80", S::Invalid, 0, 1},
      {"overlong two", "\xC0\xAF", S::Invalid, 0, 1},
      {"overlong C1", "\xC1\xBF", S::Invalid, 0, 1},
      {"overlong three", "\xE0\x80\xAF", S::Invalid, 0, 1},
      {"overlong three, cut", "\xE0\x9F", S::Invalid, 0, 1},
      {"surrogate", "\xED\xA0\x80", S::Invalid, 0, 1},
      {"overlong four", "\xF0\x8F\xBF\xBF", S::Invalid, 0, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", S::Invalid, 0, 1},
      {"F5 leads nothing", "\xF5\x80\x80\x80", S::Invalid, 0, 1},
      {"FF", "\xFF", S::Invalid, 0, 1},
      {"broken by ASCII", "\xE2\x41\x88", S::Invalid, 0, 1},
      {"broken in last place", "\xF0\x9F\x98\x41", S::Invalid, 0, 1},
  };
  for (const Case& c : cases) {
    const Utf8Char got = DecodeUtf8(c.bytes);
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.length, c.length) << c.name;
    // The code is compared only for a complete character; the 0 in the other rows is a filler.
    if (c.status == S::Complete) {
      EXPECT_EQ(static_cast<uint32_t>(got.code), static_cast<uint32_t>(c.code)) << c.name;
    }
  }
}

TEST(Utf8Decoder, EveryCodePointComesBackFromItsEncoding) {
  // Every code below 0x900 is tried, which crosses the steps from one to two bytes at 0x80 and
  // from two to three at 0x800. Above that the stride is 63, not 64, so the low six bits, held in
  // the last byte, change at each step.
  for (char32_t code = 0; code <= 0x10FFFF; code += (code < 0x900 ? 1 : 0x3F)) {
    // Surrogates have no well-formed encoding to come back from.
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(bytes, code);
    const Utf8Char got = DecodeUtf8(bytes);
    // ASSERT ends the test at the first bad code instead of reporting thousands.
    ASSERT_EQ(got.status, Utf8Status::Complete) << std::hex << static_cast<uint32_t>(code);
    ASSERT_EQ(static_cast<uint32_t>(got.code), static_cast<uint32_t>(code));
    ASSERT_EQ(got.length, bytes.size());
  }
}

TEST(Utf8Decoder, TheLengthOfAWellFormedStartStopsAtTheFirstByteThatIsNot) {
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length("ABC \xC2\xA3"), 6u);
  EXPECT_EQ(Utf8Length("AB\xE2\x96"), 2u);  // cut at the end
  // The literal is split because B is a hex digit and would be read as part of the escape before
  // it.
  EXPECT_EQ(Utf8Length("A\xC0\xAF"
                       "B"),
            1u);  // overlong
  EXPECT_EQ(Utf8Length("\xE2\x96\x88\xFF"), 3u);
}

TEST(CodePage437, UnwellFormedUtf8BecomesAQuestionMarkPerByte) {
  // An overlong slash must not slip into a name as a real one.
  EXPECT_EQ(Utf8ToCp437("A\xC0\xAF"
                        "B"),
            "A??B");
  // ED is refused alone, then A0 and 80 are stray continuations: three marks.
  EXPECT_EQ(Utf8ToCp437("\xED\xA0\x80"), "???");
  // A character cut off by the end of the text gets a mark too.
  EXPECT_EQ(Utf8ToCp437("\xE2\x96\x88\xE2"), "\xDB?");
}

}  // namespace
}  // namespace nutrimap
