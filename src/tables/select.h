// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Which foods of a table a food file keeps: for the bundled database, of USDA's, at most 2,400.
// A food file made with nutrimap-kit from a table (import --from, usda) follows the same
// steps, after the choice of groups and words its user asked for (Choice); an Open Food
// Facts table has no USDA groups and none of their leaving out, and its foods form one group.
//  1. Left out by group, the first two digits of the NDB number: 03 baby foods, 21 fast
//     foods, 22 meals and entrees, 35 American Indian / Alaska Native foods, 36 restaurant
//     foods, and 32 and 33, the numbers later releases gave to more boxed and frozen meals
//     and to infant formulas. Left out by name, in any group: a description starting
//     BABYFOOD or INF FORMULA; one holding RESTAURANT, FAST FOOD or FAST-FOOD; one holding
//     USDA COMMODITY or USDA CMDTY (made for food programmes, not sold); one naming a brand
//     (NamesBrand: MOTHER'S, CHOC CHIP COOKIES goes and MOTHER'S LOAF, PORK stays); one that
//     makes no record.
//  2. No two foods may differ only in their portion. Where foods would be stored with the
//     same text but for the portion, each gets back the first comma part of its USDA
//     description that tells it from each of the others (PREP W/ H2O beside the plain
//     WHISKEY SOUR, LEG beside BRST), if the shortening dropped it and the text still fits
//     with it. Of foods that still share a whole description, a staple keeps it, else the
//     better ranked (fewer comma parts, a shorter USDA description, the lower NDB number); then of
//     foods whose texts differ only in portion, a staple keeps its text, else the one of fewer
//     comma parts, else the lower NDB number (USDA's plainer form). The others are left out.
//  3. The rest make a tree: the group (23, 27 and 28 count with 13, 06 and 18, which they
//     extend), then the comma parts of the description in order (BREAD, WHOLE-WHEAT, COMM.
//     PREPARED). Every node lists its foods: first one whose description ends there, then
//     its branches merged so that the k-th food of a branch of n foods comes at
//     1 + (k - 1) / sqrt(n). So each branch gets its first food in the first round, and a
//     branch with many foods (USDA describes everyday foods in many variants) gets more
//     later, but not in proportion. Ties go, among groups and among the names of a group,
//     to the bigger branch; deeper, among the kinds and preparations of one food, to the
//     branch holding the lowest NDB number (USDA's own order, which lists the plain forms
//     first); then to the lower NDB number.
//  4. The foods of the staples list come first, then the others in the root's order; the
//     first 2,400 (or the limit asked for) are kept. At the top step 3 gives each group places
//     roughly in proportion to the square root of its size: BREAD, WHOLE-WHEAT and APPLES, RAW long
//     before the twentieth cut of beef.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tables/food.h"
#include "tables/subset.h"

namespace nutrimap::tables {

constexpr size_t kMaxFoods = 2400;

// Which foods of a table are wanted, and at which portion.
struct Choice {
  PortionRule portion = PortionRule::Household;
  bool usda = true;  // USDA's groups and the leaving out of step 1 apply
  // USDA groups (UsdaGroupOf) to take ("15") and to leave out ("-05"); with none to take,
  // every group is taken. A group named to take is taken even where step 1 leaves it out.
  std::vector<std::string> groups = {};
  // Words every food taken holds somewhere in the table's description, before any shortening
  // (compared in SearchForm, split at spaces and punctuation).
  std::vector<std::string> words = {};
};

// The foods that step 1 keeps, converted and told apart as step 2 says, with how many were
// left out for each reason and how many were described again.
struct Candidates {
  std::vector<Food> foods;
  std::map<std::string, int> leftOut;
  size_t toldApart = 0;
};
Candidates CandidatesOf(const std::vector<SourceFood>& sources, const Choice& choice = {});

// Steps 2 to 4 over the candidates, pointing into them.
struct Selection {
  std::vector<const Food*> kept;  // in the order of steps 3 and 4
  std::vector<const Food*> lost;  // to a better ranked food with the same text (TextOf)
  size_t staples = 0;             // how many of kept are staples
  size_t eligible = 0;            // how many foods there were to choose from
};
Selection Select(const std::vector<Food>& foods, size_t limit = kMaxFoods);

// The records of the foods chosen and kept, in the food file's order, their rows of the
// nutrient table in the same order, and how many foods were there to choose from.
struct TableRecords {
  std::vector<std::string> records;
  std::vector<NutrientRow> rows;
  size_t eligible = 0;
};
TableRecords RecordsOf(const std::vector<SourceFood>& sources, const Choice& choice,
                       size_t limit = kMaxFoods);

}  // namespace nutrimap::tables
