// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// One USDA food as a record of the bundled database: its portion, its description and its
// five values for that portion.
//
//  - A portion is the household measure a person counts in (ChoosePortion) among those with a
//    weight whose values fit the columns (kcal at most 999 and every gram value at most 9999
//    once rounded) and whose text names no brand, says no other weight than it weighs and
//    keeps the portion within 28 characters; else 100 g (or 100 g always, where the portions
//    asked for are 100 g). The measure's words are kept but for its bracketed asides and its
//    notes (MeasureText); its weight is shown rounded (one decimal under 10 g, whole grams
//    from 10 g).
//  - Every value is the value per 100 g times the portion's exact grams / 100, rounded by
//    ColumnTextFor (kcal whole; grams two decimals under 10, one under 100, whole from 100).
//    A missing value is stored as 0. The nutrients of its nutrient row are scaled the
//    same way, unrounded, and a missing one stays unknown (NutrientRowOf).
//  - The description is the cleaned USDA text (text.h) in its one spelling (Spelled),
//    shortened where it must be (shorten.h), a space and the portion: BREAD, WHOLE-WHEAT,
//    COMM. PREPARED (1 SLICE, 32G).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tables/shorten.h"
#include "tables/subset.h"

namespace nutrimap::tables {

// Which portion each food gets: a household measure where one fits, or 100 g.
enum class PortionRule { Household, Hundred };

// Measure2 stands for any measure after the first.
enum class PortionFrom { Measure1, Measure2, Hundred };

struct Food {
  const SourceFood* source = nullptr;
  std::string group;
  std::string clean;               // the USDA description, cleaned, its name spelled
  std::vector<std::string> parts;  // its comma parts
  std::string portion;             // "(1 SLICE, 32G)"
  std::array<double, 5> values{};  // for the portion, in the order of kFoodColumns
  double grams = 100;              // the portion's exact weight
  std::string description;
  std::string record;
  PortionFrom portionFrom = PortionFrom::Hundred;
  Shortening shortening = Shortening::None;
  bool partsPutBack = false;  // described again to tell it from a food of the same text
};

// The cleaned USDA description (UTF-8) with every word in the one spelling the food file
// uses: the name (the first comma part) as every name writes it (kNameSpellings: BF, RND
// becomes BEEF, RND), the other parts in USDA's abbreviations (kAbbreviations: WITH SKIN
// becomes W/ SKN) and their variants made one (kSpellingVariants: BNLS and BNLSS become
// BNLESS), and in a food named BEEF its cuts in one spelling (kBeefWords: CHCK and CHK
// become CHUCK, CHOC the grade CHOIC).
std::string Spelled(std::string_view usda);

// A word in the form a search compares: capitals, and USDA's abbreviation where it has one
// (BREAST and BRST, BEEF and BF are the same word).
std::string SearchForm(std::string_view word);

// The stored description of a USDA description beside its portion, "(1 CUP, 244G)": cleaned,
// its name spelled as above, shortened to fit, and the portion after a space.
struct Description {
  std::string text;
  Shortening how = Shortening::None;
};
Description DescriptionFor(std::string_view usda, const std::string& portion);

// The food as a record, or nothing when its description or values cannot make one.
std::optional<Food> Convert(const SourceFood& source, PortionRule rule = PortionRule::Household);

// The food's row of the nutrient table: its description, source (the NDB number for a USDA
// food, "off" for another table's) and nutrients for its portion.
NutrientRow NutrientRowOf(const Food& food, bool usda);

// The description without its portion: what no two bundled foods may share.
std::string TextOf(const Food& food);

// Describes the food again with the comma parts of food.parts at the indices in keep put back
// (ShortenWithPartsBack) and rebuilds its record; false, leaving it as it was, when that
// does not fit.
bool DescribeWithPartsBack(Food& food, const std::set<size_t>& keep);

// Whether an upper-case text names a brand (a word or phrase of the converter's brand list,
// matched whole with punctuation read as spaces; an entry ending in a comma counts only as
// the whole first comma part).
bool NamesBrand(const std::string& upper);

// A portion's weight as shown (28, 3.8) and a household measure as a person says it
// ("1 TBSP" for "1 tablespoon", "1/2 CUP CHOPPED" for ".5 cup, chopped", "1 MEDIUM" for
// "1 medium (7" to 7-7/8" long)", "1/2 BREAST" for ".5 breast, bone and skin removed").
std::string GramsText(double grams);
std::string MeasureText(std::string_view usda);
// Whether a measure as MeasureText gives it names a weight (12 OZ, 1 LB) more than a tenth
// away from the grams it weighs: USDA's "12 oz, serving 2.7 oz" of 77 g is no 12 OZ, and a
// portion of it would say a wrong thing, so the next measure is taken.
bool WeighsOtherThanItSays(std::string_view text, double grams);

// The portion chosen among a food's measures (in the table's order), of those fits takes:
//  1. a thing a person counts (1 MEDIUM, 1 LARGE, 1 SLICE, 1 PAT, 1/2 BREAST, a can of a
//     drink; no bunch, head, package or loaf, nothing over 400 g): of the things, the food
//     itself where USDA weighs it whole (whose name, here the food's first comma part,
//     begins with the word counted: 1 POTATO MEDIUM of POTATOES), else the first counted;
//     of that thing the measure naming no size, else the middle size by weight (the medium
//     banana of five sizes, the large egg of small to jumbo);
//  2. else the first cup, spoon or weight (1 CUP MASHED, 1 TBSP, 3 OZ);
//  3. else a drink's fluid ounces, quarts, ...; then a serving or unit (1 NLEA SERVING); then
//     what is bought rather than eaten (1 BUNCH).
struct Portion {
  std::string text;  // "(1 MEDIUM, 118G)"
  double grams = 0;
  size_t measure = 0;  // its index in the measures
};
std::optional<Portion> ChoosePortion(std::string_view name, const std::vector<Measure>& measures,
                                     const std::function<bool(double grams)>& fits);

}  // namespace nutrimap::tables
