// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "ui/edit_field.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "base/cp437.h"
#include "ui/console.h"

namespace nutrimap {

bool IsExitKey(std::string_view exitKeys, KeyCode key) {
  if (key > keys::kNone) return exitKeys.find(KeyTextOfCode(key)) != std::string_view::npos;
  const size_t at = exitKeys.find(static_cast<char>(key));
  return at != std::string_view::npos && (at == 0 || exitKeys[at - 1] != '\0');
}

CursorLines CursorShape(bool insertMode) {
  return insertMode ? CursorLines{6, 7} : CursorLines{0, 7};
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
  using Editor = FieldEditor;
  struct Row {
    KeyCode key;
    bool (*applies)(const Editor&);  // null: always
    void (*act)(Editor&);
  };
  static const auto afterFirst = [](const Editor& e) { return e.cursor_ > 1; };
  static const auto canAdvance = [](const Editor& e) {
    return e.cursor_ <= e.Length() && e.cursor_ < e.maxLength_;
  };
  static const auto nothing = [](Editor&) {};
  // The first row whose key matches and that applies acts. A Tab or Shift+Tab that cannot
  // move reaches its second row and is silent; a key in no row earns the error tone.
  static const Row table[] = {
      {keys::kIns, nullptr, [](Editor& e) { e.insertMode_ = !e.insertMode_; }},
      {keys::kLeft, afterFirst, [](Editor& e) { --e.cursor_; }},
      {keys::kShiftTab, afterFirst, [](Editor& e) { e.cursor_ = std::max(1, e.cursor_ - 5); }},
      {keys::kRight, canAdvance, [](Editor& e) { ++e.cursor_; }},
      {keys::kTab, canAdvance,
       [](Editor& e) {
         e.cursor_ = std::min({e.cursor_ + 5, e.Length() + 1, e.maxLength_});
       }},
      {keys::kBackspace, afterFirst,
       [](Editor& e) {
         --e.cursor_;
         e.text_.erase(static_cast<size_t>(e.cursor_ - 1), 1);
         if (e.firstVisible_ > 1) --e.firstVisible_;
       }},
      {keys::kDel, nullptr,
       [](Editor& e) {
         if (e.cursor_ <= e.Length()) e.text_.erase(static_cast<size_t>(e.cursor_ - 1), 1);
         if (e.cursor_ == e.maxLength_) e.lastPosition_ = false;
       }},
      {keys::kCtrlY, nullptr,
       [](Editor& e) {
         e.text_.clear();
         e.cursor_ = 1;
       }},
      {keys::kHome, nullptr, [](Editor& e) { e.cursor_ = 1; }},
      {keys::kEnd, nullptr, [](Editor& e) { e.PlaceAtEnd(); }},
      {keys::kTab, nullptr, nothing},
      {keys::kShiftTab, nullptr, nothing},
  };

  // An exit key only ends editing; it is not typed, whatever it is.
  if (exitKey_ != 0) {
    firstKey_ = false;
    return false;
  }
  if (key >= 32 && key <= 254) {
    // A full field in insert mode takes a character only as the first key, or while its
    // last character is a space for the new one to push out.
    const bool room = firstKey_ || Length() < maxLength_ || !insertMode_ || text_.back() == ' ';
    return room ? Type(static_cast<char>(key)) : true;
  }
  for (const Row& row : table)
    if (row.key == key && (!row.applies || row.applies(*this))) {
      row.act(*this);
      firstKey_ = false;
      return false;
    }
  return true;  // the first-key flag stays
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

namespace {

// Types a paste's characters one after the other until the field is done; true when any of
// them earned the tone. Control characters (a pasted line break) are refused, never keys.
bool TypePaste(FieldEditor& editor, std::string_view text) {
  bool tone = false;
  for (const char ch : text) {
    if (editor.Done()) break;
    if (static_cast<uint8_t>(ch) < 32) {
      tone = true;
      continue;
    }
    tone = editor.Pass(KeyCodeOfText(std::string_view(&ch, 1))) || tone;
  }
  return tone;
}

}  // namespace

EditResult EditField(Console& console, int maxLength, int width, std::string_view allowed, int row,
                     int column, int attribute, std::string_view exitKeys, std::string_view text) {
  FieldEditor editor(maxLength, width, allowed, exitKeys, text, console.insertMode);
  const std::string attrs(static_cast<size_t>(width), static_cast<char>(attribute));
  std::string drawn;
  bool everDrawn = false;

  // The field is drawn before the first key is awaited, as a pass that found no key would.
  // A refused key's tone waits until no key is left waiting: a burst typed ahead (or keys
  // held down) sounds once, and the keys after it act at once instead of after a tone each.
  KeyCode key = keys::kNone;
  bool toneOwed = false;
  for (;;) {
    if (editor.Pass(key)) toneOwed = true;
    const CursorLines shape = CursorShape(editor.InsertMode());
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
    std::optional<Input> waiting = console.PollKeyOrPaste();
    if (!waiting) {
      if (std::exchange(toneOwed, false)) console.ErrorTone();
      waiting = console.WaitKeyOrPaste();
    }
    const Input& input = *waiting;
    // A paste is typed whole and drawn once, with one tone for all it could not type.
    if (input.kind == Input::Kind::Paste) {
      toneOwed = TypePaste(editor, input.text) || toneOwed;
      key = keys::kNone;
    } else {
      key = KeyCodeOfText(input.text);
    }
  }

  if (toneOwed) console.ErrorTone();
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
