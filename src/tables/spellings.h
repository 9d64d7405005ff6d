// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The spellings a search takes for one word: the word tables (words.h) read both ways, so
// that BREAST finds BRST and BRST finds BREAST, COOKED CKD, OATMEAL OATS, each word with
// every other spelling it is joined to through the tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nutrimap::tables {

// The word in capitals first, then its other spellings; only the word itself for a word the
// tables do not hold.
std::vector<std::string> SpellingsOf(std::string_view word);

}  // namespace nutrimap::tables
