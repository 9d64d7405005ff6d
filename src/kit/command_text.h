// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The texts made at build time from the commands' declarations (kit/command.h), so that the
// manual and the shell completion name the very options the parser takes: the manual's option
// list of each command and the bash completion's tables. Each is a template's marker line
// filled in; tools/kit_lists.cpp runs them.
//
// Each shell's completion is a function here over Commands() (bash, zsh, fish), and a word for
// it in tools/kit_lists.cpp.
#pragma once

#include <string>
#include <string_view>

namespace nutrimap::kit {

struct Command;

// A command's options as the manual lists them: ".TP", the option in bold and its value in
// italics (or in roman where it lists the choices), then its help as a sentence, the
// command's capitalised words (NUTRDB, OUT) in italics.
std::string ManOptions(const Command& command);

// The manual page with each line "@OPTIONS NAME@" replaced by ManOptions of that command.
// Throws std::invalid_argument for a marker naming no command.
std::string FillManPage(std::string_view page);

// The shell functions the bash and zsh completions ask: the commands; a command's options; the
// values an option lists; whether an option takes a value; the kinds of file an option's value
// and each argument may be; whether a file is of one of those kinds.
std::string BashTables();

// The completion script with its line "# @TABLES@" replaced by BashTables().
std::string FillBashCompletion(std::string_view script);

// zsh's completion function asks the same tables as bash's (they are plain shell functions).
std::string FillZshCompletion(std::string_view script);

// The fish completion's tables: the same questions as fish functions, and its `complete` lines
// of the commands, the options of each and their values.
std::string FishTables();

// The fish completion with its line "# @TABLES@" replaced by FishTables().
std::string FillFishCompletion(std::string_view script);

}  // namespace nutrimap::kit
