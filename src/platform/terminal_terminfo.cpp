// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/terminal_terminfo.h"

#include <unistd.h>

#include "platform/terminal_restore.h"

// Wraps ncurses' terminfo lookups around its one global entry, `cur_term`: Load() must succeed
// first, and failure values come back as empty, -1 or false.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace nutrimap::terminfo {

bool Load() {
  int status = 0;
  // Given a place for the status, setupterm reports a failure there instead of printing a message
  // and exiting.
  return ::setupterm(nullptr, STDOUT_FILENO, &status) == OK && status == 1;
}

void Unload() {
  if (cur_term != nullptr) ::del_curterm(cur_term);
  // Cleared so that a second call, as from Close() in the destructor, frees nothing twice.
  cur_term = nullptr;
}

std::string String(const char* name) {
  const char* value = ::tigetstr(name);
  // tigetstr returns -1 as a pointer for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return StripPadding(value);
}

int Number(const char* name) {
  const int value = ::tigetnum(name);
  // -2, for a name that is not numeric, becomes -1 too.
  return value < 0 ? -1 : value;
}

bool Flag(const char* name) {
  return ::tigetflag(name) > 0;
}

std::string Format(const std::string& capability, int first) {
  if (capability.empty()) return {};
  const char* bytes = ::tiparm(capability.c_str(), first);
  return bytes != nullptr ? StripPadding(bytes) : std::string();
}

std::string Format(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* bytes = ::tiparm(capability.c_str(), first, second);
  return bytes != nullptr ? StripPadding(bytes) : std::string();
}

}  // namespace nutrimap::terminfo
