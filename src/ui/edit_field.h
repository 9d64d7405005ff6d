// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Typing a line of text into a field of fixed cells, for every text the program asks for
// (search key, food, quantity, file name), the yes/no prompt made of a one-cell field, and
// the console's error tone for a key the editor cannot use. A paste is typed as keys, with one
// tone for the whole paste. FieldEditor is the editor as a pure
// state machine (keys in; text, cursor and window out); EditField runs it on the console:
// it reads keys, sounds the tone, shapes the hardware cursor and writes the field's cells.
// Positions in the text count from 1; the field's first cell shows FirstVisible().
#pragma once

#include <string>
#include <string_view>

#include "base/key_code.h"

namespace nutrimap {

class Console;

// Whether a key ends editing. Exit keys are written as key texts: an extended key is NUL and
// its scan code. Only the first occurrence of an ordinary key's character counts, and it does
// not when it follows a NUL, since it is then the scan code of an extended key in the list.
bool IsExitKey(std::string_view exitKeys, KeyCode key);

// The scan lines of the editor's cursor in a cell of 8: an underline for insert mode, a block
// for overwrite.
struct CursorLines {
  int first;
  int last;
  bool operator==(const CursorLines&) const = default;
};
CursorLines CursorShape(bool insertMode);

class FieldEditor {
 public:
  // The text is cut to maxLength and the cursor placed as End places it. The insert mode is
  // the program's, shared by every field, so Ins changes it for the fields after this one.
  // maxLength and width must be at least 1 (std::invalid_argument otherwise).
  FieldEditor(int maxLength, int width, std::string_view allowed, std::string_view exitKeys,
              std::string_view text, bool& insertMode);

  // One pass of the editing loop for a key, or for kNone while no key has come. Returns true
  // when the key earns the error tone; the text stays as the key left it either way.
  [[nodiscard]] bool Pass(KeyCode key);

  bool Done() const { return exitKey_ != 0; }
  KeyCode ExitKey() const { return exitKey_; }
  const std::string& Text() const { return text_; }
  // Against the text as cut on entry.
  bool Changed() const { return text_ != initial_; }
  int Cursor() const { return cursor_; }
  int FirstVisible() const { return firstVisible_; }
  bool InsertMode() const { return insertMode_; }
  // The field's cells: width characters of the text from FirstVisible, padded with spaces.
  std::string Window() const;

 private:
  void PlaceAtEnd();
  bool HandleKey(KeyCode key);
  bool Type(char ch);
  bool Allowed(char ch) const;
  void Scroll();
  int Length() const { return static_cast<int>(text_.size()); }

  int maxLength_;
  int width_;
  std::string allowed_;
  std::string exitKeys_;
  std::string text_;
  std::string initial_;
  bool& insertMode_;
  int cursor_ = 1;
  int firstVisible_ = 1;
  bool firstKey_ = true;
  bool lastPosition_ = true;
  KeyCode exitKey_ = 0;
};

struct EditResult {
  std::string text;  // not padded, at most maxLength characters
  bool changed = false;
  KeyCode exitKey = 0;
};

// Edits a text in a field of width cells at (row, column), every cell in the attribute, until
// one of exitKeys is pressed. exitKeys holds key texts; write NULs with a string_view literal
// ("\r\0H"sv) or build it with KeyTextOf. The field stays on the screen as last drawn and the
// hardware cursor is hidden on leaving.
EditResult EditField(Console& console, int maxLength, int width, std::string_view allowed, int row,
                     int column, int attribute, std::string_view exitKeys, std::string_view text);

// A one-cell field for a question the caller has written: Y or N (either case) answers at
// once, Enter keeps what the field holds. The caller presets answer, normally to "Y".
void AskYesNo(Console& console, int row, int column, std::string& answer);

}  // namespace nutrimap
