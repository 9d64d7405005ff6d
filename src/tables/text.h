// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The text pieces the converter works on: a USDA description cleaned to what a user can type,
// its comma parts, their words, and the word tables looked up in them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/char_sets.h"
#include "base/text_lines.h"

namespace nutrimap::tables {

// A table of words and what each is written as instead (BEEF -> BF, TABLESPOON -> TBSP).
using WordPairs = std::span<const std::pair<std::string_view, std::string_view>>;
using WordList = std::span<const std::string_view>;

bool Contains(std::string_view text, std::string_view piece);
bool IsIn(std::string_view word, WordList list);

// Runs of spaces made one, none at either end.
std::string Squeezed(std::string_view text);

// The comma parts of a text, squeezed, empty ones left out; a comma inside brackets does not
// split. JoinParts puts them back as "A, B".
std::vector<std::string> SplitParts(std::string_view text);
std::string JoinParts(const std::vector<std::string>& parts);

// The words of a text split at spaces; JoinWords puts words [begin, end) back.
std::vector<std::string> WordsOf(std::string_view text);
std::string JoinWords(const std::vector<std::string>& words, size_t begin, size_t end);
// The words of a comma part outside its brackets.
std::vector<std::string> PlainWordsOf(std::string_view part);

// The text with every word that the table names written as the table says (a word in
// brackets too).
std::string ReplacedWords(std::string_view text, WordPairs table);

// ForEachLine and SplitAt, which read every table's text: base/text_lines.h.

// The USDA text (UTF-8) in capitals and typable characters only, its comma parts squeezed:
// an inch mark after a number becomes IN, > OVER, < UNDER, an accented capital its plain
// letter, anything else a space.
std::string CleanText(std::string_view utf8);

}  // namespace nutrimap::tables
