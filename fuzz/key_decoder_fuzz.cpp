// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any bytes from the terminal, with a silence after each chunk: nothing waits once the
// terminal has been silent, no more keys come out than bytes went in, and afterwards (a paste
// left open ended by a long silence) the decoder still works: a lone Esc arrives as Esc, a typed
// letter as that letter.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/key_decoder.h"

namespace {

using nutrimap::DecodedKey;
using nutrimap::KeyDecoder;

void Expect(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyDecoder decoder;
  std::vector<DecodedKey> keys;
  size_t fed = 0;
  // A byte 0xFF in the input stands for a silence of the escape delay between two chunks.
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF) {
      decoder.Timeout(keys);
      Expect(!decoder.Pending());
      continue;
    }
    decoder.Feed(data[i], keys);
    ++fed;
  }
  decoder.Timeout(keys);
  Expect(!decoder.Pending());
  // A paste left open ends after a long silence.
  decoder.EndPaste(keys);
  Expect(!decoder.Pasting());
  Expect(keys.size() <= fed);

  std::vector<DecodedKey> after;
  decoder.Feed(0x1b, after);
  decoder.Timeout(after);
  Expect(after.size() == 1 && after[0] == nutrimap::NamedKey(nutrimap::Key::Esc));
  after.clear();
  decoder.Feed('q', after);
  decoder.Timeout(after);
  Expect(after.size() == 1 && after[0] == nutrimap::Character(U'q'));
  return 0;
}
