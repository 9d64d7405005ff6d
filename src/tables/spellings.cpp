// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/spellings.h"

#include <algorithm>
#include <map>
#include <set>

#include "tables/words.h"

namespace nutrimap::tables {
namespace {

std::string Capitals(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool Unsearched(std::string_view word) {
  return std::find(std::begin(kUnsearchedShortForms), std::end(kUnsearchedShortForms), word) !=
         std::end(kUnsearchedShortForms);
}

// Every word of the tables with the group of spellings it belongs to, the pairs joined
// transitively (BRLER, BRLR and BROILER are one group). The beef words stay out: there CHOC
// is the grade, elsewhere chocolate.
std::map<std::string, std::set<std::string>> MakeGroups() {
  std::map<std::string, std::string> parent;
  const auto root = [&parent](std::string word) {
    while (parent.at(word) != word) word = parent.at(word);
    return word;
  };
  const auto join = [&](std::string_view a, std::string_view b) {
    if (Unsearched(a) || Unsearched(b)) return;
    for (std::string_view w : {a, b}) parent.try_emplace(std::string(w), std::string(w));
    const std::string ra = root(std::string(a));
    const std::string rb = root(std::string(b));
    if (ra != rb) parent[ra] = rb;
  };
  for (const auto& [a, b] : kAbbreviations) join(a, b);
  for (const auto& [a, b] : kNameSpellings) join(a, b);
  for (const auto& [a, b] : kSpellingVariants) join(a, b);
  for (const auto& [a, b] : kEverydayWords) join(a, b);
  std::map<std::string, std::set<std::string>> byRoot;
  for (const auto& entry : parent) byRoot[root(entry.first)].insert(entry.first);
  std::map<std::string, std::set<std::string>> groups;
  for (const auto& entry : parent) groups[entry.first] = byRoot[root(entry.first)];
  return groups;
}

}  // namespace

std::vector<std::string> SpellingsOf(std::string_view word) {
  static const std::map<std::string, std::set<std::string>> groups = MakeGroups();
  const std::string capitals = Capitals(word);
  std::vector<std::string> out = {capitals};
  const auto group = groups.find(capitals);
  if (group == groups.end()) return out;
  for (const std::string& other : group->second)
    if (other != capitals) out.push_back(other);
  return out;
}

}  // namespace nutrimap::tables
