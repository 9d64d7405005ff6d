// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Shortening a cleaned USDA description (see text.h) until it fits the columns left beside
// its portion, one step at a time, so that what tells a food from its kin stays longest.
//
// The food's name (the first comma part) stays whole for searching; how the food is
// prepared (a part that begins with a word of kCookingWords or kPreparationWords, past
// joining words: RAW, CKD, FRD, BTTR, CND, DRND, W/ SALT) and the last part go last. The
// steps, each taken only while the text is still too long:
//  1. the words of kAbbreviations are abbreviated in every comma part but the first;
//  2. what tells neither the food nor its values goes: notes on added vitamins and minerals
//     (a part, or its end from a W/ or WO/, of kNoteWords only: W/ ADDED VIT A & VIT D), a
//     part's end from PER or INCL (PER 8 OZ), kHedgeWords, a CKD or HTD part before a
//     cooking word (CKD, RSTD), then bracketed asides, the last first;
//  3. middle words, from the end back. A part is a list of word groups, each begun by a word
//     of kGroupWords (MEAT & SKN & GIBLETS & NECK); lists of three or more keep two. Then go
//     the parts after the third that neither prepare nor name values (fat, sugar, calories:
//     kValueWords, or a word with %), the later groups of the other parts (not the second of
//     an & pair: MEAT & SKN never reads MEAT; not one naming values), parts telling only the
//     salt (W/ SALT), preparation parts after the second but the last, the third part, parts
//     naming values but one, a last preparation part's words after its first, a last part
//     naming neither, the second part, the rest before the last;
//  4. last, the preparation parts but the last, the last part's groups and words from its
//     end, and the name's words.
// No step leaves a joining word (kJoiningWords), a fragment of kLeadingWords (VIT, NO) or an
// open bracket at the end of a part.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace nutrimap::tables {

// How far a description had to be shortened: the stage of the steps above that made it fit.
enum class Shortening { None, Abbreviated, NotesDropped, WordsDropped, Cut };

struct Shortened {
  std::string text;
  Shortening how = Shortening::None;
};

// The cleaned text shortened to at most budget characters.
Shortened Shorten(const std::string& clean, size_t budget);

// Shorten's text with the comma parts at the indices in back (of SplitParts(clean)) put back
// whole, abbreviated, each in its place: the words that tell the food from another that
// would otherwise be stored with the same text. Nothing when Shorten kept one of them, had
// to cut, or the text with them no longer fits.
std::optional<Shortened> ShortenWithPartsBack(const std::string& clean, size_t budget,
                                              const std::set<size_t>& back);

// The words that name the food: those of the cleaned text left once steps 1 and 2 have
// dropped every note, hedge and aside they can. Only step 3 or 4 takes one away, so a
// shortened text that lacks one has lost a word telling what the food is (VODKA, RAW,
// MEAT & SKN), not a note on it.
std::set<std::string> NamingWords(const std::string& clean);

// The words of a text, its comma parts split at spaces.
std::set<std::string> WordSet(const std::string& text);

}  // namespace nutrimap::tables
