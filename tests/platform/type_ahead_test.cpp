// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The inputs the terminal keeps while the program sleeps: kept in order up to their bound,
// what does not fit dropped, room again once the program takes what waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal.h"

namespace nutrimap {
namespace {

Input Key(std::string text) {
  return Input{Input::Kind::Key, std::move(text), {}};
}

Input Paste(size_t length) {
  return Input{Input::Kind::Paste, std::string(length, 'x'), {}};
}

// What one input of a one-byte key text takes of the bound.
size_t KeySize() {
  TypeAhead ahead;
  ahead.Keep(Key("a"));
  return ahead.Bytes();
}

// The texts of what waits, in the order taken; the type-ahead is empty afterwards.
std::vector<std::string> TakeAll(TypeAhead& ahead) {
  std::vector<std::string> texts;
  while (auto input = ahead.Take()) texts.push_back(input->text);
  return texts;
}

TEST(TypeAhead, KeepsInputsInTheirOrderAndGivesNothingOnceEmpty) {
  TypeAhead ahead;
  EXPECT_FALSE(ahead.Take());
  const std::vector<std::string> keys = {"a", std::string("\0P", 2), "\r", "b"};
  for (const std::string& text : keys) EXPECT_TRUE(ahead.Keep(Key(text)));
  EXPECT_TRUE(ahead.Keep(Paste(10)));
  std::vector<std::string> expected = keys;
  expected.push_back(std::string(10, 'x'));
  EXPECT_EQ(TakeAll(ahead), expected);
  EXPECT_EQ(ahead.Bytes(), 0u);
  EXPECT_FALSE(ahead.Take());
}

TEST(TypeAhead, FourMegabytesTypedAheadKeepTheFirstKeysWithinTheBound) {
  TypeAhead ahead;
  const size_t typed = 4u << 20;
  size_t kept = 0;
  size_t dropped = 0;
  for (size_t n = 0; n < typed; ++n) {
    // Each key's text says where it came, so the ones kept can be told from the dropped.
    if (ahead.Keep(Key(std::string(1, static_cast<char>('a' + n % 26)))))
      ++kept;
    else
      ++dropped;
    ASSERT_LE(ahead.Bytes(), TypeAhead::kMostBytes);
  }
  EXPECT_EQ(kept + dropped, typed);
  // Full to within one key: nothing was dropped while there was room.
  EXPECT_GT(ahead.Bytes() + KeySize(), TypeAhead::kMostBytes);
  EXPECT_EQ(kept * KeySize(), ahead.Bytes());
  // Room for one key again once the program takes one.
  ASSERT_TRUE(ahead.Take());
  EXPECT_TRUE(ahead.Keep(Key("!")));
  EXPECT_FALSE(ahead.Keep(Key("?")));
  const std::vector<std::string> texts = TakeAll(ahead);
  ASSERT_EQ(texts.size(), kept);
  for (size_t n = 1; n < kept; ++n)
    ASSERT_EQ(texts[n - 1], std::string(1, static_cast<char>('a' + n % 26))) << "key " << n;
  EXPECT_EQ(texts.back(), "!");
}

TEST(TypeAhead, WhatDoesNotFitIsDroppedAndWhatFitsAfterItIsKept) {
  struct Case {
    const char* name;
    size_t free;    // room left before the input comes (in the bound's bytes)
    size_t pasted;  // the paste's length
    bool pasteKept;
  };
  // A key after a dropped paste still finds its place when it fits.
  const Case cases[] = {
      {"a paste longer than the whole bound, into an empty type-ahead", TypeAhead::kMostBytes,
       TypeAhead::kMostBytes, false},
      {"a paste that just fits", 4096, 4096 - KeySize() + 1, true},
      {"a paste one byte too long", 4096, 4096 - KeySize() + 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypeAhead ahead;
    // One paste leaves exactly c.free bytes of room (an input takes a key's size less one
    // byte besides its text).
    if (c.free < TypeAhead::kMostBytes) {
      ASSERT_TRUE(ahead.Keep(Paste(TypeAhead::kMostBytes - c.free - (KeySize() - 1))));
    }
    ASSERT_EQ(TypeAhead::kMostBytes - ahead.Bytes(), c.free);
    const size_t before = ahead.Bytes();
    EXPECT_EQ(ahead.Keep(Paste(c.pasted)), c.pasteKept);
    if (c.pasteKept) {
      EXPECT_FALSE(ahead.Keep(Key("z"))) << "no room is left";
    } else {
      EXPECT_EQ(ahead.Bytes(), before);
      EXPECT_TRUE(ahead.Keep(Key("z")));
    }
    const std::vector<std::string> texts = TakeAll(ahead);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.pasteKept ? std::string(c.pasted, 'x') : "z");
  }
}

}  // namespace
}  // namespace nutrimap
