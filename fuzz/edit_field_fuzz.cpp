// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Any key sequence typed into a field of any size anywhere on the screen: the text never
// grows past maxLength, the cursor stays on the text's positions (1 to maxLength, at most one
// past the end) and inside the field's cells, and no cell outside the field changes.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/char_sets.h"
#include "base/screen.h"
#include "platform/seams.h"
#include "ui/console.h"
#include "ui/edit_field.h"

namespace {

using nutrimap::Screen;

struct KeysUsedUp {};

// The fuzz bytes as key texts: a 0 byte and the byte after it are an extended key.
class ByteKeyboard : public nutrimap::Keyboard {
 public:
  explicit ByteKeyboard(std::string_view bytes) : bytes_(bytes) {}
  std::string Wait() override {
    if (bytes_.empty()) throw KeysUsedUp{};
    size_t n = bytes_[0] == '\0' && bytes_.size() > 1 ? 2 : 1;
    std::string key(bytes_.substr(0, n));
    bytes_.remove_prefix(n);
    return key;
  }
  std::optional<std::string> Poll() override { return std::nullopt; }

 private:
  std::string_view bytes_;
};

struct Field {
  int row, column, width;
};

// Before every key is awaited: the cells outside the field are as they were, and the cursor
// is shown inside the field.
class CheckingDisplay : public nutrimap::Display {
 public:
  CheckingDisplay(const Screen& before, Field field) : before_(before), field_(field) {}
  void Show(const Screen& screen) override {
    for (int r = 1; r <= nutrimap::kRows; ++r)
      for (int c = 1; c <= nutrimap::kColumns; ++c) {
        const bool inField =
            r == field_.row && c >= field_.column && c < field_.column + field_.width;
        if (!inField && !(screen.At(r, c) == before_.At(r, c))) std::abort();
      }
    const auto& cursor = screen.HardwareCursor();
    if (cursor.row != field_.row || cursor.column < field_.column ||
        cursor.column >= field_.column + field_.width)
      std::abort();
  }

 private:
  const Screen& before_;
  Field field_;
};

struct Quiet : nutrimap::Speaker, nutrimap::Clock, nutrimap::Printer {
  void Beep() override {}
  void Tone(int, double) override {}
  void SleepSeconds(double) override {}
  uint32_t TimeOfDaySeed() override { return 1; }
  nutrimap::Date Today() override { return {}; }
  bool PrintLine(const std::string&) override { return true; }
  void SetWidth(int) override {}
};

const std::string_view kAllowed[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\\/.,';#*:@!\x9C$%^&()_-+=0123456789 ", nutrimap::DigitChars,
    ".0123456789 ", "ynYN"};
const std::string_view kExitKeys[] = {std::string_view("\r", 1), std::string_view("\r\x1b", 2),
                                      std::string_view("\r\0H\0P\0I\0Q", 9), "YNyn\r"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const int maxLength = 1 + data[0] % 80;
  const int width = 1 + data[1] % 80;
  const Field field{1 + data[2] % 25, 1 + data[3] % (81 - width), width};
  const std::string_view allowed = kAllowed[data[4] % 4];
  const std::string_view exitKeys = kExitKeys[(data[4] / 4) % 4];
  const int textLength = data[5] % (maxLength + 20);
  std::string_view rest(reinterpret_cast<const char*>(data + 6), size - 6);
  const std::string text(rest.substr(0, static_cast<size_t>(textLength)));
  rest.remove_prefix(std::min(rest.size(), text.size()));

  // The editor alone, pass by pass.
  bool insertMode = data[4] & 16;
  nutrimap::FieldEditor editor(maxLength, width, allowed, exitKeys, text, insertMode);
  ByteKeyboard keysForModel(rest);
  (void)editor.Pass(nutrimap::keys::kNone);  // EditField's first pass, before any key
  for (;;) {
    const int length = static_cast<int>(editor.Text().size());
    const int cursor = editor.Cursor();
    if (length > maxLength || cursor < 1 || cursor > maxLength || cursor > length + 1) std::abort();
    if (static_cast<int>(editor.Window().size()) != width) std::abort();
    if (editor.Done()) break;
    std::string key;
    try {
      key = keysForModel.Wait();
    } catch (const KeysUsedUp&) {
      break;
    }
    const nutrimap::KeyCode code = nutrimap::KeyCodeOfText(key);
    if (code == nutrimap::keys::kNone) continue;  // skipped by the field too
    (void)editor.Pass(code);
    if (!editor.Done() && (editor.Cursor() < editor.FirstVisible() ||
                           editor.Cursor() >= editor.FirstVisible() + width))
      std::abort();
  }

  // The same keys through EditField on a screen full of a pattern.
  Screen before;
  for (int r = 1; r <= nutrimap::kRows; ++r) {
    before.Locate(r, 1);
    before.SetColours(r % 16, r % 8);
    before.Write(std::string(r == 25 ? 79 : 80, static_cast<char>('A' + r)));
  }
  ByteKeyboard keyboard(rest);
  CheckingDisplay display(before, field);
  Quiet quiet;
  nutrimap::Platform platform{display, keyboard, quiet, quiet, quiet};
  nutrimap::Console console(platform);
  console.screen = before;
  console.insertMode = data[4] & 16;
  try {
    const nutrimap::EditResult result = nutrimap::EditField(
        console, maxLength, width, allowed, field.row, field.column, 0x1e, exitKeys, text);
    if (static_cast<int>(result.text.size()) > maxLength) std::abort();
    if (result.text != editor.Text()) std::abort();
  } catch (const KeysUsedUp&) {
  }
  return 0;
}
