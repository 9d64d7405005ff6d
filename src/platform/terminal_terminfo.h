// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The terminal's description, the one thing taken from ncurses: the entry TERM names, read
// with setupterm, and its capabilities with tigetstr, tigetnum, tigetflag and tiparm. No other
// part of the library is used: the modes, the input and the output are the front end's own.
// One description is loaded at a time, from Load() to Unload().
#pragma once

#include <string>

namespace nutrimap::terminfo {

// Loads the entry for TERM; false when the system does not know it.
bool Load();
void Unload();

// A string capability without its padding, or empty when the entry has none.
std::string String(const char* name);
// A numeric capability, or -1 when the entry has none.
int Number(const char* name);
bool Flag(const char* name);
// A parameterised capability with its parameters put in, without padding; empty when the
// capability is empty or cannot take them.
std::string Format(const std::string& capability, int first);
std::string Format(const std::string& capability, int first, int second);

}  // namespace nutrimap::terminfo
