// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/shorten.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/trim.h"
#include "tables/text.h"
#include "tables/words.h"

namespace nutrimap::tables {
namespace {

// A part that tells how the food is prepared: one that begins with a preparation word
// (CKD W/ H2O, PAN-FRIED IN CANOLA OIL, W/ SALT), past any joining word.
bool IsPreparation(std::string_view part) {
  for (const std::string& word : PlainWordsOf(part)) {
    if (IsIn(word, kJoiningWords)) continue;
    return IsIn(word, kCookingWords) || IsIn(word, kPreparationWords);
  }
  return false;
}

// Words naming how much fat, sugar or energy the food has: 2% MILKFAT, RED FAT,
// FAT FREE, LO CAL, NO SUGAR ADDED.
bool NamesValues(const std::vector<std::string>& words, size_t begin = 0) {
  for (size_t w = begin; w < words.size(); ++w) {
    if (IsIn(words[w], kValueWords) || Contains(words[w], "%")) return true;
    if (words[w] != "FAT" && words[w] != "SUGAR") continue;
    if (w > 0 && IsIn(words[w - 1], kFatMeasureWords)) return true;
    if (w + 1 < words.size() && IsIn(words[w + 1], kFatMeasureWords)) return true;
  }
  return false;
}
bool NamesValues(std::string_view part) {
  return NamesValues(PlainWordsOf(part));
}

// A part saying only how the food is salted: W/ SALT, WO/ SALT, SALT ADDED IN PROC.
bool SaysSalt(std::string_view part) {
  const std::vector<std::string> words = PlainWordsOf(part);
  const auto salt = [](const std::string& word) { return IsIn(word, kSaltWords); };
  return !words.empty() && std::all_of(words.begin(), words.end(), salt) &&
         std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return Contains(word, "SALT"); });
}

// Where a part's note begins, that is its words from there on say only what vitamins and
// minerals were added (a note) or for how much (PER 8 OZ); npos for a part with none.
size_t NoteStart(const std::vector<std::string>& words) {
  const auto isNote = [&](size_t from) {
    bool named = false;
    for (size_t w = from; w < words.size(); ++w) {
      if (!IsIn(words[w], kNoteWords)) return false;
      named = named || (words[w] != "W/" && words[w] != "WO/" && words[w] != "&");
    }
    return named;
  };
  for (size_t w = 0; w < words.size(); ++w) {
    if (words[w] == "PER" || words[w] == "INCL") return w;
    if ((w == 0 || words[w] == "W/" || words[w] == "WO/") && isNote(w)) return w;
  }
  return std::string::npos;
}

// The part without what cannot end it: an open bracket, a joining or leading word.
std::string WithoutDanglingEnd(std::string part) {
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    part.resize(TrimmedRight(part, " ,").size());
    if (std::count(part.begin(), part.end(), '(') > std::count(part.begin(), part.end(), ')')) {
      part.erase(part.rfind('('));
      trimmed = true;
      continue;
    }
    const size_t last = part.rfind(' ');
    const std::string_view word =
        std::string_view(part).substr(last == std::string::npos ? 0 : last + 1);
    if (IsIn(word, kJoiningWords) || IsIn(word, kLeadingWords)) {
      part.erase(last == std::string::npos ? 0 : last);
      trimmed = true;
    }
  }
  return part;
}

// Where the word groups of a part begin: a word of kGroupWords outside brackets starts one.
std::vector<size_t> GroupStarts(const std::vector<std::string>& words) {
  std::vector<size_t> starts;
  int depth = 0;
  for (size_t w = 0; w < words.size(); ++w) {
    if (w == 0 || (depth == 0 && IsIn(words[w], kGroupWords))) starts.push_back(w);
    for (char c : words[w]) {
      if (c == '(') ++depth;
      if (c == ')' && depth > 0) --depth;
    }
  }
  return starts;
}

// A description's comma parts on their way to fitting the budget. Every step is one rule of
// shorten.h and leaves the parts alone once they fit.
class Shortener {
 public:
  Shortener(std::vector<std::string> parts, size_t budget)
      : parts_(std::move(parts)), budget_(budget) {
    for (size_t p = 0; p < parts_.size(); ++p) origin_.push_back(p);
  }

  bool Fits() const { return JoinParts(parts_).size() <= budget_; }
  std::string Text() const { return JoinParts(parts_); }

  // Puts back the given parts of the text it began with, abbreviated, each in its place;
  // false when one of them is still there.
  bool PutBack(const std::vector<std::string>& original, const std::set<size_t>& back) {
    for (size_t part : back) {
      const auto place = std::lower_bound(origin_.begin(), origin_.end(), part);
      if (place != origin_.end() && *place == part) return false;
      const auto at = place - origin_.begin();
      parts_.insert(parts_.begin() + at, ReplacedWords(original[part], kAbbreviations));
      origin_.insert(place, part);
    }
    return true;
  }

  void Abbreviate() {
    for (size_t p = 1; p < parts_.size(); ++p) parts_[p] = ReplacedWords(parts_[p], kAbbreviations);
  }

  // What tells nothing about the values.
  void DropNotes() {
    for (size_t p = parts_.size(); p-- > 1 && !Fits();) {
      const std::vector<std::string> words = WordsOf(parts_[p]);
      const size_t note = NoteStart(words);
      if (note == std::string::npos) continue;
      parts_[p] = WithoutDanglingEnd(JoinWords(words, 0, note));
      if (parts_[p].empty()) Erase(p);
    }
  }
  void DropHedges() {
    for (size_t p = parts_.size(); p-- > 1 && !Fits();) {
      std::vector<std::string> words = WordsOf(parts_[p]);
      std::erase_if(words, [](const std::string& word) { return IsIn(word, kHedgeWords); });
      parts_[p] = JoinWords(words, 0, words.size());
      if (parts_[p].empty()) Erase(p);
    }
  }
  // CKD, RSTD says no more than RSTD.
  void DropCookedBeforeCooking() {
    for (size_t p = parts_.size() - 1; p-- > 1 && !Fits();) {
      const std::vector<std::string> next = WordsOf(parts_[p + 1]);
      if ((parts_[p] == "CKD" || parts_[p] == "HTD") && !next.empty() &&
          IsIn(next.front(), kCookingWords))
        Erase(p);
    }
  }
  // Bracketed asides, the last first.
  void DropAsides() {
    for (size_t p = parts_.size(); p-- > 0 && !Fits();) {
      for (size_t open; !Fits() && (open = parts_[p].rfind('(')) != std::string::npos;) {
        const size_t close = parts_[p].find(')', open);
        parts_[p].erase(open, close == std::string::npos ? close : close - open + 1);
        parts_[p] = Squeezed(parts_[p]);
        if (parts_[p].empty()) {
          Erase(p);
          break;
        }
      }
    }
  }

  // Middle words, from the end back.
  void ShortenLists() {
    for (size_t p = parts_.size(); p-- > 1 && !Fits();)
      if (!IsPreparation(parts_[p])) DropGroups(p, 2);
  }
  void DropPlainPartsAfterThird() {
    for (size_t p = parts_.size(); p-- > 3 && !Fits();)
      if (Between(p) && !NamesValues(parts_[p])) Erase(p);
  }
  void DropLaterGroups() {
    for (size_t p = parts_.size(); p-- > 1 && !Fits();)
      if (!IsPreparation(parts_[p])) DropGroups(p, 1);
  }
  void DropSaltParts() {
    for (size_t p = parts_.size(); p-- > 1 && !Fits();)
      if (SaysSalt(parts_[p]) && parts_.size() > 2) Erase(p);
  }
  // Preparation parts after the second but the last, the first first.
  void DropMiddlePreparation() {
    for (size_t p = 2; p + 1 < parts_.size() && !Fits();) {
      if (IsPreparation(parts_[p])) {
        Erase(p);
      } else {
        ++p;
      }
    }
  }
  void DropThirdPart() {
    if (!Fits() && Between(2) && !NamesValues(parts_[2])) Erase(2);
  }
  void DropValuePartsButOne() {
    for (size_t p = parts_.size(); p-- > 1 && !Fits() && Valued() > 1;)
      if (Between(p) && NamesValues(parts_[p])) Erase(p);
  }
  // A last part of preparation keeps its first word (past joining words).
  void TrimLastPreparation() {
    if (parts_.size() <= 2 || !IsPreparation(parts_.back())) return;
    DropGroups(parts_.size() - 1, 1);
    const std::vector<std::string> words = WordsOf(parts_.back());
    size_t head = 0;
    while (head + 1 < words.size() && IsIn(words[head], kJoiningWords)) ++head;
    if (!Fits() && !NamesValues(words)) parts_.back() = JoinWords(words, 0, head + 1);
  }
  // A last part naming neither preparation nor values.
  void DropPlainLastPart() {
    if (!Fits() && (Between(1) || Valued() > 0) && !IsPreparation(parts_.back()) &&
        !NamesValues(parts_.back()))
      Erase(parts_.size() - 1);
  }
  void DropSecondPart() {
    if (!Fits() && Between(1) && !NamesValues(parts_[1])) Erase(1);
  }
  void DropRestBeforeLast() {
    for (size_t p = parts_.size(); p-- > 1 && !Fits();)
      if (Between(p)) Erase(p);
  }

  // Last the preparation parts but the last, then the last part's groups and words from its
  // end, then the name's.
  void DropAllButNameAndLast() {
    while (!Fits() && parts_.size() > 2) Erase(1);
  }
  void CutLastPart() {
    while (!Fits() && parts_.size() > 1)
      if (!DropGroup(1, 1, false) && !DropWord(1, 1)) Erase(1);
  }
  std::string CutText() const {
    std::string text = JoinParts(parts_);
    if (text.size() > budget_) {
      const size_t space = text.rfind(' ', budget_);
      text.resize(space == std::string::npos || space == 0 ? budget_ : space);
      text = WithoutDanglingEnd(text);
    }
    return text;
  }

 private:
  void Erase(size_t p) {
    parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(p));
    origin_.erase(origin_.begin() + static_cast<std::ptrdiff_t>(p));
  }

  // The part without its last word group, keeping at least `keep` groups, but (when spare)
  // never the second of a pair joined by & (MEAT & SKN does not become MEAT) nor a group
  // naming values.
  bool DropGroup(size_t p, size_t keep, bool spare = true) {
    std::vector<std::string> words = WordsOf(parts_[p]);
    const std::vector<size_t> starts = GroupStarts(words);
    if (starts.size() <= keep) return false;
    const std::string& joiner = words[starts.back()];
    if (spare && starts.size() == 2 && (joiner == "&" || joiner == "AND")) return false;
    if (spare && NamesValues(words, starts.back())) return false;
    words.resize(starts.back());
    const std::string rest = WithoutDanglingEnd(JoinWords(words, 0, words.size()));
    if (rest.empty()) return false;
    parts_[p] = rest;
    return true;
  }
  // The part without its last word, keeping at least `keep` words.
  bool DropWord(size_t p, size_t keep) {
    std::vector<std::string> words = WordsOf(parts_[p]);
    if (words.size() <= keep) return false;
    words.pop_back();
    const std::string rest = WithoutDanglingEnd(JoinWords(words, 0, words.size()));
    if (rest.empty()) return false;
    parts_[p] = rest;
    return true;
  }
  void DropGroups(size_t p, size_t keep) {
    while (!Fits() && DropGroup(p, keep)) {
    }
  }
  // Between the name and the last part, and not preparation.
  bool Between(size_t p) const {
    return p > 0 && p + 1 < parts_.size() && !IsPreparation(parts_[p]);
  }
  // How many parts between name and last part name values.
  size_t Valued() const {
    size_t count = 0;
    for (size_t p = 1; p < parts_.size(); ++p) count += Between(p) && NamesValues(parts_[p]);
    return count;
  }

  std::vector<std::string> parts_;
  std::vector<size_t> origin_;  // beside parts_: which part of the text it began as
  size_t budget_;
};

// The steps in the order they are tried, each with how far the text is shortened once it
// fits after that step.
struct Step {
  void (Shortener::*run)();
  Shortening how;
};
constexpr Step kSteps[] = {
    {&Shortener::Abbreviate, Shortening::Abbreviated},
    {&Shortener::DropNotes, Shortening::NotesDropped},
    {&Shortener::DropHedges, Shortening::NotesDropped},
    {&Shortener::DropCookedBeforeCooking, Shortening::NotesDropped},
    {&Shortener::DropAsides, Shortening::NotesDropped},
    {&Shortener::ShortenLists, Shortening::WordsDropped},
    {&Shortener::DropPlainPartsAfterThird, Shortening::WordsDropped},
    {&Shortener::DropLaterGroups, Shortening::WordsDropped},
    {&Shortener::DropSaltParts, Shortening::WordsDropped},
    {&Shortener::DropMiddlePreparation, Shortening::WordsDropped},
    {&Shortener::DropThirdPart, Shortening::WordsDropped},
    {&Shortener::DropValuePartsButOne, Shortening::WordsDropped},
    {&Shortener::TrimLastPreparation, Shortening::WordsDropped},
    {&Shortener::DropPlainLastPart, Shortening::WordsDropped},
    {&Shortener::DropSecondPart, Shortening::WordsDropped},
    {&Shortener::DropRestBeforeLast, Shortening::WordsDropped},
    {&Shortener::DropAllButNameAndLast, Shortening::Cut},
    {&Shortener::CutLastPart, Shortening::Cut},
};

}  // namespace

Shortened Shorten(const std::string& clean, size_t budget) {
  if (clean.size() <= budget) return {clean, Shortening::None};
  Shortener shortener(SplitParts(clean), budget);
  for (const Step& step : kSteps) {
    (shortener.*step.run)();
    if (shortener.Fits()) return {shortener.Text(), step.how};
  }
  return {shortener.CutText(), Shortening::Cut};
}

std::optional<Shortened> ShortenWithPartsBack(const std::string& clean, size_t budget,
                                              const std::set<size_t>& back) {
  const std::vector<std::string> parts = SplitParts(clean);
  if (back.empty() || *back.rbegin() >= parts.size() || clean.size() <= budget) return std::nullopt;
  Shortener shortener(parts, budget);
  for (const Step& step : kSteps) {
    if (step.how == Shortening::Cut) return std::nullopt;
    (shortener.*step.run)();
    if (shortener.Fits()) {
      if (!shortener.PutBack(parts, back) || !shortener.Fits()) return std::nullopt;
      return Shortened{shortener.Text(), step.how};
    }
  }
  return std::nullopt;
}

std::set<std::string> NamingWords(const std::string& clean) {
  // With no room at all, every step of notes and asides runs to its end.
  Shortener shortener(SplitParts(clean), 0);
  for (const Step& step : kSteps)
    if (step.how <= Shortening::NotesDropped) (shortener.*step.run)();
  return WordSet(shortener.Text());
}

std::set<std::string> WordSet(const std::string& text) {
  std::set<std::string> words;
  for (const std::string& part : SplitParts(text))
    for (std::string& word : WordsOf(part)) words.insert(std::move(word));
  return words;
}

}  // namespace nutrimap::tables
