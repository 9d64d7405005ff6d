// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The converter's choice among USDA foods that its shortening would store with the same
// text but for the portion: each gets back the part that tells it apart where that fits,
// and otherwise the better one keeps the text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tables/select.h"
#include "tables/subset.h"

namespace nutrimap::tables {
namespace {

// Four SR28 rows: a whiskey sour and the one made from a powder, which shortens to the same
// text; American and cheddar cheese product, whose telling part no longer fits.
constexpr const char* kSubset =
    "ndb\tdescription\tkcal\tprotein_g\tfat_g\tcarbohydrate_g\tfibre_g\tmeasure1_g\tmeasure1\t"
    "measure2_g\tmeasure2\n"
    "01215\tCHEESE PRODUCT, PAST PROCESS, AMERICAN, RED FAT, FORT WITH VIT D\t240\t17.6\t14.1\t"
    "10.6\t0\t21\t1 slice,  3/4 oz\t19\t1 slice,  2/3 oz\n"
    "14025\tALCOHOLIC BEV, WHISKEY SOUR, PREP WITH H2O, WHISKEY AND PDR MIX\t164\t0.1\t0.02\t"
    "15.85\t0\t29.4\t1 fl oz\t103\t1 packet,  prepared\n"
    "14531\tALCOHOLIC BEV, WHISKEY SOUR\t149\t0\t0.03\t13.17\t0\t30.4\t1 fl oz\t106\t1 portion\n"
    "42258\tCHEESE PRODUCT, PAST PROCESS, CHEDDAR, RED FAT\t240\t17.6\t14.1\t10.6\t0\t28\t"
    "1 slice,  1 oz\t\t\n";

TEST(UsdaSelection, FoodsDifferingOnlyInPortionAreToldApartOrOneKeepsTheText) {
  const std::vector<SourceFood> sources = ReadSubset(kSubset);
  const Candidates candidates = CandidatesOf(sources);
  EXPECT_EQ(candidates.toldApart, 1u);
  const Selection selection = Select(candidates.foods);

  std::set<std::string> kept;
  for (const Food* food : selection.kept) kept.insert(food->source->ndb + " " + food->description);
  const std::set<std::string> expected = {
      "14025 ALCOHOLIC BEV, WHISKEY SOUR, PREP W/ H2O (1 FL OZ, 29G)",
      "14531 ALCOHOLIC BEV, WHISKEY SOUR (1 FL OZ, 30G)",
      // AMERICAN beside CHEDDAR does not fit: the one of fewer comma parts keeps the text.
      "42258 CHEESE PRODUCT, PAST PROC, RED FAT (1 SLICE, 28G)",
  };
  EXPECT_EQ(kept, expected);
  ASSERT_EQ(selection.lost.size(), 1u);
  EXPECT_EQ(selection.lost.front()->source->ndb, "01215");
}

}  // namespace
}  // namespace nutrimap::tables
