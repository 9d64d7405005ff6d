// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/cp437.h"
#include "base/trim.h"
#include "food/food_record.h"

namespace nutrimap::tables {
namespace {

// Cleans descriptions and takes them apart into comma parts and words, then puts them back
// together. CleanText works on one-byte code page 437 capitals, which is why the letter test here
// knows no small letters, and ends by passing its result through SplitParts and JoinParts.
// Brackets are followed by a depth count, so that a bracketed note can be kept whole or left out.
bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z');
}

// The plain capital of an accented code page 437 letter: a capital, or a small letter that
// code page 437 has no capital for (è, â, ô: Open Food Facts' French names hold them).
std::optional<char> PlainLetter(uint8_t code) {
  // Counts on capitals having been made first: 130 (é) has no case here, but its capital 144 has.
  switch (code) {
    case 128:
      return 'C';
    case 131:
    case 133:
    case 142:
    case 143:
    case 160:
      return 'A';
    case 136:
    case 137:
    case 138:
    case 144:
      return 'E';
    case 139:
    case 140:
    case 141:
    case 161:
      return 'I';
    case 147:
    case 149:
    case 153:
    case 162:
      return 'O';
    case 150:
    case 151:
    case 154:
    case 163:
      return 'U';
    case 152:
      return 'Y';
    case 165:
      return 'N';
    default:
      return std::nullopt;
  }
}

}  // namespace

bool Contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

std::string Squeezed(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  out.resize(TrimmedRight(out).size());
  return out;
}

std::vector<std::string> SplitParts(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    // A stray closing bracket must not take the depth below 0, or later commas would no longer
    // split. An opening bracket never closed keeps the rest of the text in one part.
    if (c == ')' && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      part = Squeezed(part);
      if (!part.empty()) parts.push_back(std::move(part));
      // The string may have been moved from, so it is cleared before it is filled again.
      part.clear();
    } else {
      part += c;
    }
  }
  part = Squeezed(part);
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

std::string CleanText(std::string_view utf8) {
  // Converted before the loop so that each character is one byte and can be tested alone.
  const std::string upper = UpperCase437(Utf8ToCp437(utf8));
  std::string out;
  for (size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c == '"') {
      // An inch mark: 1/8" FAT.
      if (!out.empty() && IsDigit(out.back())) {
        out += "IN";
        // Keeps the unit off a word that follows directly: 1/8"FAT becomes 1/8IN FAT.
        if (i + 1 < upper.size() && IsLetterOrDigit(upper[i + 1])) out += ' ';
      } else {
        out += ' ';
      }
    } else if (c == '>') {
      out += " OVER ";
    } else if (c == '<') {
      out += " UNDER ";
    } else if (const auto plain = PlainLetter(static_cast<uint8_t>(c))) {
      out += *plain;
    } else if (IsTypableText(std::string_view(&c, 1))) {
      out += c;
    } else {
      out += ' ';
    }
  }
  // Squeezes the spare spaces added above and drops empty parts: "MILK,, >2%" ends as "MILK, OVER
  // 2%".
  return JoinParts(SplitParts(out));
}

bool IsIn(std::string_view word, WordList list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    // A run of spaces gives no empty words.
    if (space > start) words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

std::string JoinWords(const std::vector<std::string>& words, size_t begin, size_t end) {
  std::string out;
  // The caller must keep end within words.size(); begin at or past end gives an empty text.
  for (size_t w = begin; w < end; ++w) {
    if (!out.empty()) out += ' ';
    out += words[w];
  }
  return out;
}

std::vector<std::string> PlainWordsOf(std::string_view part) {
  std::string plain;
  int depth = 0;
  for (char c : part) {
    if (c == '(') ++depth;
    // Tested after an opening bracket is counted and before a closing one is, so both brackets go
    // with what they hold: CHEESE (LOW FAT) DICED gives CHEESE and DICED.
    if (depth == 0) plain += c;
    if (c == ')' && depth > 0) --depth;
  }
  return WordsOf(plain);
}

std::string ReplacedWords(std::string_view text, WordPairs table) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    std::string_view word = text.substr(start, space - start);
    // A bracket around the word stays around its other form: (INCLUDES HONEY BUNS).
    const size_t open = word.find_first_not_of('(');
    const size_t close = word.find_last_not_of(')');
    // For (BEEF), open is 1 and close is 4, so bare is the four letters between; with BEEF -> BF
    // the word becomes (BF).
    std::string_view bare =
        open == std::string_view::npos ? word : word.substr(open, close + 1 - open);
    // The search goes on after a match, so a later pair can replace the new form again and table
    // order matters. Words are cut at spaces, so a key holding a space, such as TOP LN, never
    // matches.
    for (const auto& [longForm, shortForm] : table)
      if (bare == longForm) bare = shortForm;
    if (!out.empty()) out += ' ';
    if (open == std::string_view::npos) {
      out += word;
    } else {
      out += word.substr(0, open);
      out += bare;
      out += word.substr(close + 1);
    }
    start = space + 1;
  }
  return out;
}

}  // namespace nutrimap::tables
