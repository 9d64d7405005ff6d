#include "ui/edit_field.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "ui/console.h"
#include "ui/cp437.h"

namespace nutrimap {

void ErrorTone(Console& console) {
  console.Tone(540, 0.5);
  console.Tone(380, 0.5);
}

bool IsExitKey(std::string_view exitKeys, KeyCode key) {
  if (key > keys::kNone) return exitKeys.find(KeyTextOf(key)) != std::string_view::npos;
  const size_t at = exitKeys.find(static_cast<char>(key));
  return at != std::string_view::npos && (at == 0 || exitKeys[at - 1] != '\0');
}

CursorLines CursorShape(int videoMode, bool insertMode) {
  const CursorLines underline = videoMode < 7 ? CursorLines{6, 7} : CursorLines{12, 13};
  return insertMode ? underline : CursorLines{0, underline.last};
}

FieldEditor::FieldEditor(int maxLength, int width, std::string_view allowed,
                         std::string_view exitKeys, std::string_view text, bool& insertMode)
    : maxLength_(maxLength),
      width_(width),
      allowed_(allowed),
      exitKeys_(exitKeys),
      insertMode_(insertMode) {
  if (maxLength < 1 || width < 1) throw std::invalid_argument("field without room for text");
  text_ = std::string(text.substr(0, static_cast<size_t>(maxLength)));
  initial_ = text_;
  PlaceAtEnd();
  firstVisible_ = cursor_ <= width_ ? 1 : cursor_ - width_ + 1;
}

void FieldEditor::PlaceAtEnd() {
  int at = Length();
  while (at > 0 && text_[static_cast<size_t>(at - 1)] == ' ') --at;
  if (at < maxLength_) ++at;
  cursor_ = at;
}

bool FieldEditor::Pass(KeyCode key) {
  const bool read = key != keys::kNone;
  if (read && IsExitKey(exitKeys_, key)) exitKey_ = key;
  // Every pass, before the key: only a cursor that stays on the last position keeps the flag.
  if (cursor_ < maxLength_) lastPosition_ = false;
  const bool tone = read && HandleKey(key);
  Scroll();
  return tone;
}

bool FieldEditor::HandleKey(KeyCode key) {
  const int length = Length();
  const bool canAdvance = cursor_ <= length && cursor_ < maxLength_;
  const bool roomToType = firstKey_ || length < maxLength_ || !insertMode_ || text_.back() == ' ';

  // The key table: the first row that matches acts; only a refused key keeps the first-key flag.
  if (exitKey_ != 0) {
  } else if (key == keys::kIns) {
    insertMode_ = !insertMode_;
  } else if (key == keys::kLeft && cursor_ > 1) {
    --cursor_;
  } else if (key == keys::kShiftTab && cursor_ > 1) {
    cursor_ = std::max(1, cursor_ - 5);
  } else if (key == keys::kRight && canAdvance) {
    ++cursor_;
  } else if (key == keys::kTab && canAdvance) {
    cursor_ = std::min({cursor_ + 5, length + 1, maxLength_});
  } else if (key == keys::kBackspace && cursor_ > 1) {
    --cursor_;
    text_.erase(static_cast<size_t>(cursor_ - 1), 1);
    if (firstVisible_ > 1) --firstVisible_;
  } else if (key == keys::kDel) {
    if (cursor_ <= length) text_.erase(static_cast<size_t>(cursor_ - 1), 1);
    if (cursor_ == maxLength_) lastPosition_ = false;
  } else if (key >= 32 && key <= 254 && roomToType) {
    return Type(static_cast<char>(key));
  } else if (key == keys::kCtrlY) {
    text_.clear();
    cursor_ = 1;
  } else if (key == keys::kHome) {
    cursor_ = 1;
  } else if (key == keys::kEnd) {
    PlaceAtEnd();
  } else if (key == keys::kTab || key == keys::kShiftTab) {
    // Tab and Shift+Tab at the ends of the text are silent.
  } else {
    return true;
  }
  firstKey_ = false;
  return false;
}

// A letter counts as listed in either case: a set written in capitals takes the small
// letters too, and one written in small letters takes the capitals that keys arrive as.
bool FieldEditor::Allowed(char ch) const {
  const uint8_t capital = UpperCase437(static_cast<uint8_t>(ch));
  for (char listed : allowed_)
    if (UpperCase437(static_cast<uint8_t>(listed)) == capital) return true;
  return false;
}

bool FieldEditor::Type(char ch) {
  if (!Allowed(ch)) return true;
  const size_t before = static_cast<size_t>(cursor_ - 1);
  const size_t from = insertMode_ ? before : std::min(before + 1, text_.size());
  text_ = text_.substr(0, before) + ch + text_.substr(std::min(from, text_.size()));
  if (Length() > maxLength_) text_.resize(static_cast<size_t>(maxLength_));

  bool tone = false;
  if (cursor_ < maxLength_) {
    ++cursor_;
  } else if (lastPosition_) {
    tone = true;  // a second character stored on the last position
  } else {
    lastPosition_ = true;
  }
  firstKey_ = false;
  return tone;
}

void FieldEditor::Scroll() {
  while (cursor_ - firstVisible_ + 1 > width_) ++firstVisible_;
  while (cursor_ - firstVisible_ + 1 < 1) --firstVisible_;
}

std::string FieldEditor::Window() const {
  const size_t from = std::min(static_cast<size_t>(firstVisible_ - 1), text_.size());
  std::string window = text_.substr(from, static_cast<size_t>(width_));
  window.resize(static_cast<size_t>(width_), ' ');
  return window;
}

EditResult EditField(Console& console, int maxLength, int width, std::string_view allowed, int row,
                     int column, int attribute, std::string_view exitKeys, std::string_view text) {
  FieldEditor editor(maxLength, width, allowed, exitKeys, text, console.insertMode);
  const std::string attrs(static_cast<size_t>(width), static_cast<char>(attribute));
  std::string drawn;
  bool everDrawn = false;

  // The field is drawn before the first key is awaited, as a pass that found no key would.
  KeyCode key = keys::kNone;
  for (;;) {
    if (editor.Pass(key)) ErrorTone(console);
    const CursorLines shape = CursorShape(console.screen.VideoMode(), editor.InsertMode());
    console.screen.SetCursor(row, column + editor.Cursor() - editor.FirstVisible(), 1, shape.first,
                             shape.last);
    // A key that only moves the cursor leaves the cells alone.
    std::string window = editor.Window();
    if (!everDrawn || window != drawn) {
      console.screen.PutTextBlock(row, column, 1, width, window, attrs);
      drawn = std::move(window);
      everDrawn = true;
    }
    if (editor.Done()) break;
    key = ReadKeyCode(console);
  }

  console.screen.SetCursor(-1, -1, 0, -1, -1);
  return {editor.Text(), editor.Changed(), editor.ExitKey()};
}

void AskYesNo(Console& console, int row, int column, std::string& answer) {
  const EditResult result =
      EditField(console, 1, 1, "ynYN", row, column, console.colours.EntryAttr, "YNyn\r", answer);
  answer = result.text;
  if (result.exitKey == 'Y') answer = "Y";
  if (result.exitKey == 'N') answer = "N";
}

}  // namespace nutrimap
