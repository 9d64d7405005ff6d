// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/select.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "food/food_import.h"
#include "tables/spellings.h"
#include "tables/text.h"
#include "tables/words.h"

namespace nutrimap::tables {
namespace {

constexpr std::string_view kLeftOutGroups[] = {"03", "21", "22", "32", "33", "35", "36"};

// Staples a diet is built from, kept whatever their rank (if not left out by step 1): the
// foods of data/staples.tsv, which says why each is one, by NDB number in ascending order.
constexpr std::string_view kStaples[] = {
#include "tables/staples.inc"
};

// Whether the choice's groups take a food of this group, and whether they name it to take.
struct GroupTaken {
  bool taken = true;
  bool named = false;
};
GroupTaken TakesGroup(const Choice& choice, const std::string& group) {
  GroupTaken out;
  bool anyToTake = false;
  for (const std::string& entry : choice.groups) {
    if (entry.starts_with("-")) {
      if (UsdaGroupOf(entry.substr(1)) == group) return {false, false};
    } else {
      anyToTake = true;
      out.named = out.named || UsdaGroupOf(entry) == group;
    }
  }
  out.taken = !anyToTake || out.named;
  return out;
}

// Whether the food's description holds every word of the choice, anywhere.
bool HoldsWords(const Food& food, const Choice& choice) {
  if (choice.words.empty()) return true;
  std::set<std::string> held;
  std::string word;
  for (char c : food.clean + " ") {
    // Words split at punctuation too: WHOLE-WHEAT holds WHEAT, BROILERS/FRYERS FRYERS.
    if (IsDigit(c) || (c >= 'A' && c <= 'Z') || c == '&' || c == '%' || c == '\'') {
      word += c;
    } else if (!word.empty()) {
      held.insert(SearchForm(word));
      word.clear();
    }
  }
  // A word is held in any of its spellings: SWEET as SWT, OATMEAL as OATS.
  return std::all_of(choice.words.begin(), choice.words.end(), [&](const std::string& wanted) {
    const std::vector<std::string> spellings = SpellingsOf(wanted);
    return std::any_of(spellings.begin(), spellings.end(), [&](const std::string& spelling) {
      return held.count(SearchForm(spelling)) > 0;
    });
  });
}

bool RanksBefore(const Food* a, const Food* b) {
  if (a->parts.size() != b->parts.size()) return a->parts.size() < b->parts.size();
  if (a->source->description.size() != b->source->description.size())
    return a->source->description.size() < b->source->description.size();
  return a->source->ndb < b->source->ndb;
}

// A node of the tree of step 2: the foods whose path ends here and the branches below.
struct Node {
  std::vector<const Food*> here;
  std::map<std::string, Node> branches;
};

std::vector<const Food*> Spread(const Node& node, int depth) {
  std::vector<const Food*> out = node.here;
  std::sort(out.begin(), out.end(), RanksBefore);
  struct Place {
    double turn;
    size_t size;         // of the branch, for ties
    std::string lowest;  // the branch's lowest NDB number, for ties
    const Food* food;
  };
  std::vector<Place> places;
  for (const auto& [part, branch] : node.branches) {
    const std::vector<const Food*> listed = Spread(branch, depth + 1);
    std::string lowest = listed.front()->source->ndb;
    for (const Food* food : listed) lowest = std::min(lowest, food->source->ndb);
    const double root = std::sqrt(static_cast<double>(listed.size()));
    for (size_t k = 0; k < listed.size(); ++k)
      places.push_back({1 + static_cast<double>(k) / root, listed.size(), lowest, listed[k]});
  }
  // Among groups and among the names of a group a bigger branch goes first; deeper, where
  // branches are kinds and ways of preparing one food, the one USDA numbered first.
  const bool biggerFirst = depth <= 1;
  std::stable_sort(places.begin(), places.end(), [biggerFirst](const Place& a, const Place& b) {
    if (a.turn != b.turn) return a.turn < b.turn;
    if (biggerFirst && a.size != b.size) return a.size > b.size;
    return a.lowest < b.lowest;
  });
  for (const Place& place : places) out.push_back(place.food);
  return out;
}

bool LeftOutGroup(const std::string& prefix) {
  return std::find(std::begin(kLeftOutGroups), std::end(kLeftOutGroups), prefix) !=
         std::end(kLeftOutGroups);
}

bool IsStaple(const Food* food) {
  // kStaples is kept in ascending order.
  return std::binary_search(std::begin(kStaples), std::end(kStaples), food->source->ndb);
}

// The first comma part, past the name, in which a's USDA description differs from b's once
// both are abbreviated alike (PRDCT is PRODUCT); none when a's parts all stand in b.
std::optional<size_t> FirstDifference(const Food& a, const Food& b) {
  for (size_t p = 1; p < a.parts.size(); ++p)
    if (p >= b.parts.size() ||
        ReplacedWords(a.parts[p], kAbbreviations) != ReplacedWords(b.parts[p], kAbbreviations))
      return p;
  return std::nullopt;
}

// Step 2's describing again of foods that would share a text; how many were described again.
size_t TellApart(std::vector<Food>& foods) {
  std::map<std::string, std::vector<Food*>> byText;
  for (Food& food : foods) byText[TextOf(food)].push_back(&food);
  size_t toldApart = 0;
  for (const auto& [text, same] : byText) {
    if (same.size() < 2) continue;
    std::vector<std::set<size_t>> keep(same.size());
    for (size_t a = 0; a < same.size(); ++a)
      for (size_t b = 0; b < same.size(); ++b)
        if (a != b)
          if (const std::optional<size_t> part = FirstDifference(*same[a], *same[b]))
            keep[a].insert(*part);
    for (size_t a = 0; a < same.size(); ++a)
      if (!keep[a].empty() && DescribeWithPartsBack(*same[a], keep[a])) ++toldApart;
  }
  return toldApart;
}

// Why step 1 leaves a USDA food out, or nothing where it does not.
const char* LeftOutBy(const SourceFood& source, const Choice& choice) {
  const GroupTaken taken = TakesGroup(choice, UsdaGroupOf(source.ndb));
  const std::string upper = UpperCase437(Utf8ToCp437(source.description));
  if (!taken.taken) return "of the groups not asked for";
  // A group asked for by name is taken whole, baby foods too.
  if (!taken.named && LeftOutGroup(source.ndb.substr(0, 2)))
    return "by group (03 21 22 32 33 35 36)";
  if (!taken.named && (upper.starts_with("BABYFOOD") || upper.starts_with("INF FORMULA")))
    return "baby foods and infant formulas by name";
  if (Contains(upper, "RESTAURANT") || Contains(upper, "FAST FOOD") || Contains(upper, "FAST-FOOD"))
    return "restaurant and fast foods by name";
  if (Contains(upper, "USDA COMMODITY") || Contains(upper, "USDA CMDTY"))
    return "USDA commodity foods";
  if (NamesBrand(upper)) return "naming a brand";
  return nullptr;
}

}  // namespace

Candidates CandidatesOf(const std::vector<SourceFood>& sources, const Choice& choice) {
  Candidates out;
  std::map<std::string, int>& leftOut = out.leftOut;
  std::vector<Food>& foods = out.foods;
  for (const SourceFood& source : sources) {
    if (const char* reason = choice.usda ? LeftOutBy(source, choice) : nullptr) {
      ++leftOut[reason];
    } else if (std::optional<Food> food = Convert(source, choice.portion)) {
      if (HoldsWords(*food, choice)) {
        food->group = choice.usda ? UsdaGroupOf(source.ndb) : std::string();
        foods.push_back(std::move(*food));
      } else {
        ++leftOut["without the words asked for"];
      }
    } else {
      ++leftOut["that make no record"];
    }
  }
  out.toldApart = TellApart(foods);
  return out;
}

Selection Select(const std::vector<Food>& foods, size_t limit) {
  // Of foods with the same description, a staple keeps it, else the better ranked: a
  // shortening can leave CASHEW NUTS, DRY RSTD of the unsalted staple and its salted kin.
  // Then of foods whose texts differ only in portion, a staple keeps its text, else the one
  // of fewer comma parts, else the one USDA numbered first.
  std::vector<const Food*> ranked;
  for (const Food& food : foods) ranked.push_back(&food);
  std::sort(ranked.begin(), ranked.end(), [](const Food* a, const Food* b) {
    if (IsStaple(a) != IsStaple(b)) return IsStaple(a);
    return RanksBefore(a, b);
  });
  std::set<std::string> descriptions;
  std::vector<const Food*> lost;
  std::vector<const Food*> distinct;
  for (const Food* food : ranked)
    (descriptions.insert(food->description).second ? distinct : lost).push_back(food);
  std::sort(distinct.begin(), distinct.end(), [](const Food* a, const Food* b) {
    if (IsStaple(a) != IsStaple(b)) return IsStaple(a);
    if (a->parts.size() != b->parts.size()) return a->parts.size() < b->parts.size();
    return a->source->ndb < b->source->ndb;
  });
  std::set<std::string> texts;
  Node root;
  for (const Food* food : distinct) {
    if (!texts.insert(TextOf(*food)).second) {
      lost.push_back(food);
      continue;
    }
    Node* node = &root.branches[food->group];
    for (const std::string& part : food->parts) node = &node->branches[part];
    node->here.push_back(food);
  }

  std::vector<const Food*> kept = Spread(root, 0);
  Selection out;
  out.staples =
      static_cast<size_t>(std::stable_partition(kept.begin(), kept.end(), IsStaple) - kept.begin());
  out.eligible = kept.size();
  if (kept.size() > limit) kept.resize(limit);
  out.kept = std::move(kept);
  out.lost = std::move(lost);
  return out;
}

TableRecords RecordsOf(const std::vector<SourceFood>& sources, const Choice& choice, size_t limit) {
  const Candidates candidates = CandidatesOf(sources, choice);
  const Selection selection = Select(candidates.foods, limit);
  TableRecords out;
  out.eligible = selection.eligible;
  std::vector<const Food*> kept = selection.kept;
  std::sort(kept.begin(), kept.end(),
            [](const Food* a, const Food* b) { return RecordBefore(a->record, b->record); });
  for (const Food* food : kept) {
    out.records.push_back(food->record);
    out.rows.push_back(NutrientRowOf(*food, choice.usda));
  }
  return out;
}

}  // namespace nutrimap::tables
