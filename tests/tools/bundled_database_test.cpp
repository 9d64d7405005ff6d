// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The food database the build makes from the USDA SR28 subset (data/usda_sr28_subset.tsv):
// a food file the program opens, within the list's reach, in order, and carrying the
// source's values scaled to each food's portion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/number_text.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/food_record.h"
#include "tables/food.h"
#include "tables/select.h"
#include "tables/subset.h"
#include "tables/words.h"

namespace nutrimap {
namespace {

const std::string kBundled = std::string(NUTRIMAP_BINARY_DIR) + "/data/NUTRDB";
const std::string kListing = std::string(NUTRIMAP_DATA_DIR) + "/bundled_foods.txt";

class BundledDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_THROW(file_.Open(kBundled)) << kBundled;
    for (long n = 1; n < file_.EndMarkerRecord; ++n) foods_.push_back(file_.ReadFoodRecord(n));
  }

  // The record whose description is the text, or nothing.
  std::string RecordFor(const std::string& description) const {
    for (const std::string& record : foods_)
      if (TrimmedRight(DescriptionOf(record)) == description) return record;
    return {};
  }

  FoodFile file_;
  std::vector<std::string> foods_;
};

std::string DataText(const std::string& name) {
  std::ifstream in(std::string(NUTRIMAP_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The foods as the build reads them: the SR28 subset with SR21's further measures.
std::vector<tables::SourceFood> BuildSources() {
  std::vector<tables::SourceFood> sources = tables::ReadSubset(DataText("usda_sr28_subset.tsv"));
  tables::AddMeasures(sources, DataText("usda_sr21_measures.tsv"));
  return sources;
}

// The lines of one text that the other lacks, each as often as it is missing, in order.
std::vector<std::string> Missing(const std::vector<std::string>& from,
                                 const std::vector<std::string>& in) {
  std::map<std::string, int> count;
  for (const std::string& line : in) ++count[line];
  std::vector<std::string> missing;
  for (const std::string& line : from)
    if (count[line]-- <= 0) missing.push_back(line);
  return missing;
}

// The checked-in listing is what the build's converter made, record for record, so every
// change to the bundled foods is a diff of data/bundled_foods.txt someone has read.
TEST_F(BundledDatabase, IsTheCheckedInListing) {
  std::ifstream in(kListing, std::ios::binary);
  ASSERT_TRUE(in) << kListing;
  std::vector<std::string> listed;
  for (std::string line; std::getline(in, line);) listed.push_back(line);
  std::vector<std::string> built;
  for (const std::string& record : foods_) built.push_back(Cp437ToUtf8(record));
  if (listed == built) return;

  std::ostringstream diff;
  int shown = 0;
  for (const auto& [sign, lines] :
       {std::pair{'-', Missing(listed, built)}, std::pair{'+', Missing(built, listed)}}) {
    for (const std::string& line : lines)
      if (shown++ < 60) diff << sign << ' ' << line << "\n";
  }
  if (shown > 60) diff << "... and " << shown - 60 << " more\n";
  if (shown == 0) diff << "the same lines in another order\n";
  ADD_FAILURE() << "the converter's foods differ from " << kListing
                << " (- listed only, + built only):\n"
                << diff.str()
                << "After a deliberate change: cmake --build BUILD --target update-bundled-foods";
}

// Every food of data/staples.tsv, the foods a kitchen cooks with every week, is in the
// bundled file: the converter keeps it, and the record it makes is there.
TEST_F(BundledDatabase, HoldsEveryStapleOfTheStaplesList) {
  std::ifstream in(std::string(NUTRIMAP_DATA_DIR) + "/staples.tsv");
  ASSERT_TRUE(in);
  std::vector<std::string> staples;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.starts_with("ndb\t")) continue;
    const size_t tab = line.find('\t');
    ASSERT_EQ(tab, 5u) << line;
    const size_t reason = line.find('\t', tab + 1);
    ASSERT_NE(reason, std::string::npos) << line;
    EXPECT_GT(line.size(), reason + 10) << "a staple without its reason: " << line;
    staples.push_back(line.substr(0, tab));
  }
  EXPECT_GE(staples.size(), 100u);
  // Ascending and unique: the rules look a staple up by halving.
  EXPECT_TRUE(std::adjacent_find(staples.begin(), staples.end(), std::greater_equal<>()) ==
              staples.end());

  const std::vector<tables::SourceFood> sources = BuildSources();
  const tables::Candidates candidates = tables::CandidatesOf(sources);
  const tables::Selection selection = tables::Select(candidates.foods);
  std::map<std::string, std::string> kept;
  for (const tables::Food* food : selection.kept) kept[food->source->ndb] = food->record;
  const std::set<std::string> stored(foods_.begin(), foods_.end());
  for (const std::string& ndb : staples) {
    const auto food = kept.find(ndb);
    if (food == kept.end()) {
      ADD_FAILURE() << "staple " << ndb << " is not kept";
      continue;
    }
    EXPECT_TRUE(stored.count(food->second) != 0) << ndb << ": " << food->second;
  }
  EXPECT_EQ(selection.staples, staples.size());
}

TEST_F(BundledDatabase, FitsTheListAndEndsWithOneMarker) {
  EXPECT_LE(foods_.size(), 2400u);
  // A database that lost most of its foods is as wrong as one that holds too many.
  EXPECT_GE(foods_.size(), 2000u);
  EXPECT_EQ(file_.RecordCount(), file_.EndMarkerRecord);
  EXPECT_EQ(file_.ReadFoodRecord(file_.EndMarkerRecord), EndMarker);
}

TEST_F(BundledDatabase, IsInAscendingByteOrderWithUniqueTypableDescriptions) {
  std::set<std::string> seen;
  for (size_t i = 0; i < foods_.size(); ++i) {
    const std::string& record = foods_[i];
    ASSERT_EQ(record.size(), static_cast<size_t>(kRecordLength));
    if (i > 0) {
      const std::string& before = foods_[i - 1];
      EXPECT_TRUE(std::lexicographical_compare(
          before.begin(), before.end(), record.begin(), record.end(),
          [](char a, char b) { return static_cast<uint8_t>(a) < static_cast<uint8_t>(b); }))
          << "record " << i << " sorts before record " << i - 1 << ": " << record;
    }
    const std::string description(TrimmedRight(DescriptionOf(record)));
    EXPECT_FALSE(description.empty()) << "record " << i + 1;
    EXPECT_NE(description.front(), ' ') << record;
    EXPECT_TRUE(IsTypableText(description)) << record;
    EXPECT_LE(description.size(), static_cast<size_t>(kDescriptionLength));
    EXPECT_TRUE(seen.insert(description).second) << "twice: " << description;
  }
}

TEST_F(BundledDatabase, EveryValueStandsInItsColumnInTheStoredForm) {
  for (const std::string& record : foods_) {
    for (FoodColumn column : kFoodColumns) {
      const ColumnSpan span = SpanOf(column);
      EXPECT_EQ(record[span.start - 2], ' ') << record;
      const std::string field(FieldOf(record, column));
      EXPECT_EQ(NormalisedNumberText(field, span.width), field) << record;
      if (column == FoodColumn::Energy) {
        EXPECT_EQ(field.find('.'), std::string::npos) << record;
      }
    }
  }
}

// Foods of different groups, each with the values USDA SR28 gives per 100 g (full.json)
// scaled to its portion and rounded as the columns hold them (kcal whole; grams to two
// decimals under 10, one under 100).
TEST_F(BundledDatabase, FoodsCarryTheSourceValuesScaledToTheirPortion) {
  struct Expected {
    const char* description;
    std::vector<std::string> columns;  // kcal, fibre, carbohydrate, fat, protein
  };
  const Expected foods[] = {
      // 18075 per 100 g: 252 kcal, fibre 6, carb 42.71, fat 3.5, protein 12.45; 1 slice 32 g:
      // 80.64 -> 81, 1.92, 13.6672 -> 13.7, 1.12, 3.984 -> 3.98.
      {"BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)", {" 81", "1.92", "13.7", "1.12", "3.98"}},
      // 09003: 52, 2.4, 13.81, 0.17, 0.26; 1 medium (SR21's WEIGHT.txt) 182 g: 94.64 -> 95,
      // 4.368 -> 4.37, 25.1342 -> 25.1, 0.3094 -> .31, 0.4732 -> .47.
      {"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)", {" 95", "4.37", "25.1", " .31", " .47"}},
      // 01077: 61, 0, 4.8, 3.25, 3.15; 1 cup 244 g: 148.84 -> 149, 0, 11.712 -> 11.7,
      // 7.93, 7.686 -> 7.69. Its later parts are in USDA's abbreviations ("WITH" is "W/",
      // "VITAMIN" "VIT"), as every description's are.
      {"MILK, WHL, 3.25% MILKFAT, W/ ADDED VIT D (1 CUP, 244G)",
       {"149", "   0", "11.7", "7.93", "7.69"}},
      // 01009: 404, 0, 3.09, 33.31, 22.87; 1 slice 28 g: 113.12 -> 113, 0, 0.8652 -> .87,
      // 9.3268 -> 9.33, 6.4036 -> 6.40 shown as 6.4.
      {"CHEESE, CHEDDAR (1 SLICE, 28G)", {"113", "   0", " .87", "9.33", " 6.4"}},
      // 23567: 215, 0, 0, 15, 18.59; 3 oz 85 g: 182.75 -> 183, 0, 0, 12.75 -> 12.8,
      // 15.8015 -> 15.8.
      {"BEEF, GROUND, 85% LN MEAT / 15% FAT, RAW (3 OZ, 85G)",
       {"183", "   0", "   0", "12.8", "15.8"}},
      // 11090: 34, 2.6, 6.64, 0.37, 2.82; 1 spear 31 g: 10.54 -> 11, 0.806 -> .81,
      // 2.0584 -> 2.06, 0.1147 -> .11, 0.8742 -> .87.
      {"BROCCOLI, RAW (1 SPEAR, 31G)", {" 11", " .81", "2.06", " .11", " .87"}},
      // 19296: 304, 0.2, 82.4, 0, 0.3. Its first measure, 1 cup of 339 g, would be 1030.56
      // kcal, more than the column holds, so the second, 1 tbsp 21 g: 63.84 -> 64,
      // 0.042 -> .04, 17.304 -> 17.3, 0, 0.063 -> .06.
      {"HONEY (1 TBSP, 21G)", {" 64", " .04", "17.3", "   0", " .06"}},
      // 18946: 506, 1.4, 58.52, 28.69, 3.41; its only measure, 1 pie crust of 198 g, would be
      // 1001.88 kcal, so 100 g: 506, 1.4, 58.5, 28.7, 3.41.
      {"PIE CRUST, REFR, REG, BKD (100G)", {"506", " 1.4", "58.5", "28.7", "3.41"}},
      // 04629: 628, fibre missing, 1.53, 70.22, 0.26; 1 tbsp 14 g: 87.92 -> 88, 0 (missing),
      // 0.2142 -> .21, 9.8308 -> 9.83, 0.0364 -> .04.
      {"MARGARINE, VEG OIL SPRD, 70% FAT, STK (1 TBSP, 14G)",
       {" 88", "   0", " .21", "9.83", " .04"}},
  };
  for (const Expected& food : foods) {
    const std::string record = RecordFor(food.description);
    ASSERT_FALSE(record.empty()) << "missing: " << food.description;
    std::vector<std::string> columns;
    for (FoodColumn column : kFoodColumns) columns.emplace_back(FieldOf(record, column));
    EXPECT_EQ(columns, food.columns) << food.description;
  }
}

// Long USDA descriptions shortened so that what tells a food from its kin stays (its name,
// how it is prepared, its fat or protein) while notes on added vitamins, serving notes and
// bracketed asides go. Each food is found by the description the database must hold and
// told by its kcal and carbohydrate: SR28's per 100 g scaled to the portion.
TEST_F(BundledDatabase, ShortenedDescriptionsKeepWhatTellsAFoodFromItsKin) {
  struct Expected {
    const char* description;
    const char* kcal;
    const char* carbohydrate;
  };
  const Expected foods[] = {
      // 01079 MILK, RED FAT, FLUID, 2% MILKFAT, WITH ADDED VIT A AND VITAMIN D: the fat stays,
      // the vitamin note goes. 50 kcal, carb 4.8; 1 cup 244 g: 122, 11.712 -> 11.7.
      {"MILK, RED FAT, FLUID, 2% MILKFAT (1 CUP, 244G)", "122", "11.7"},
      // 01082 MILK, LOWFAT, FLUID, 1% MILKFAT, WITH ADDED VIT A AND VITAMIN D: 42, 4.99;
      // 244 g: 102.48 -> 102, 12.1756 -> 12.2.
      {"MILK, LOWFAT, FLUID, 1% MILKFAT (1 CUP, 244G)", "102", "12.2"},
      // 05002 CHICKEN, BROILER OR FRYER, MEAT AND SKN AND GIBLETS AND NECK, FRIED, BATTER:
      // FRD, BTTR tell the batter's carbohydrate. 291, 9.03; 3 oz 85 g: 247.35 -> 247,
      // 7.6755 -> 7.68.
      {"CHICKEN, BRLR OR FRYR, MEAT & SKN, FRD, BTTR (3 OZ, 85G)", "247", "7.68"},
      // 05109 CHICKEN, ROASTING, MEAT AND SKN AND GIBLETS AND NECK, RAW: the list keeps its
      // first items; the kind and RAW stay. 213, 0.09; 85 g: 181.05 -> 181, 0.0765 -> .08.
      {"CHICKEN, ROASTING, MEAT & SKN & GIBLETS, RAW (3 OZ, 85G)", "181", " .08"},
      // 01119 YOGURT, VANILLA, LOFAT, 11 GRAMS PROT PER 8 OZ: the serving note goes, the
      // protein stays. 85, 13.8; 1 container 170 g: 144.5 -> 145, 23.46 -> 23.5.
      {"YOGURT, VANILLA, LOFAT, 11 G PROT (1 CONTAINER, 170G)", "145", "23.5"},
      // 16015 BEANS, BLACK, MATURE SEEDS, CKD, BLD, WITHOUT SALT: CKD before BLD says
      // nothing more. 132, 23.71; 1 cup 172 g: 227.04 -> 227, 40.7812 -> 40.8.
      {"BEANS, BLACK, MATURE SEEDS, BLD, WO/ SALT (1 CUP, 172G)", "227", "40.8"},
      // 10868 PORK, CURED, HAM -- H2O ADDED, SLICE, BONE-IN, LN, HTD, PAN-BROIL: the ham and
      // how it was cooked stay. 131, 1.48; 1 serving 85 g: 111.35 -> 111, 1.258 -> 1.26.
      {"PORK, CURED, HAM, PAN-BROIL (1 SERVING, 85G)", "111", "1.26"},
      // 04627 MARGARINE-LIKE SPRD WITH YOGURT, APPROX 40% FAT, TUB, WITH SALT: the fat
      // stays longer than the tub and the salt. 330, 2; 1 tbsp 14 g: 46.2 -> 46, .28.
      {"MARGARINE-LIKE SPRD WITH YOGURT, 40% FAT (1 TBSP, 14G)", " 46", " .28"},
      // 15019 FISH, COD, PACIFIC, RAW (MAY HAVE BEEN PREVIOUSLY FROZEN): the aside goes.
      // 69, 0; 1 fillet 116 g: 80.04 -> 80, 0.
      {"FISH, COD, PACIFIC, RAW (1 FILLET, 116G)", " 80", "   0"},
      // 42153 SALAD DRSNG, BLUE OR ROQUEFORT CHS DRSNG, LT: the alternative goes before the
      // light. 86, 13.2; 1 tbsp 16 g: 13.76 -> 14, 2.112 -> 2.11.
      {"SALAD DRSNG, BLUE, LT (1 TBSP, 16G)", " 14", "2.11"},
  };
  for (const Expected& food : foods) {
    const std::string record = RecordFor(food.description);
    ASSERT_FALSE(record.empty()) << "missing: " << food.description;
    EXPECT_EQ(FieldOf(record, FoodColumn::Energy), food.kcal) << food.description;
    EXPECT_EQ(FieldOf(record, FoodColumn::Carbohydrate), food.carbohydrate) << food.description;
  }
}

// Every description is its text and a whole portion, and no comma part of the text ends in
// what only leads on to words a shortening cut away: a joining word or a lone VIT.
TEST_F(BundledDatabase, NoDescriptionEndsInAJoiningWordOrFragment) {
  const std::set<std::string> dangling = {
      "&",   "AND",  "OR", "AND/OR", "W/",  "WO/",     "WITH", "WITHOUT", "OF",  "IN", "TO",
      "FOR", "FROM", "-",  "--",     "VIT", "VITAMIN", "PER",  "MADE",    "NOT", "NO", "BY"};
  for (const std::string& record : foods_) {
    const std::string description(TrimmedRight(DescriptionOf(record)));
    const size_t portion = description.rfind(" (");
    ASSERT_NE(portion, std::string::npos) << description;
    EXPECT_TRUE(description.ends_with("G)")) << "portion cut: " << description;
    const std::string text = description.substr(0, portion);
    EXPECT_EQ(std::count(text.begin(), text.end(), '('), std::count(text.begin(), text.end(), ')'))
        << description;
    size_t start = 0;
    for (;;) {
      const size_t comma = text.find(',', start);
      const std::string part(TrimmedRight(text.substr(start, comma - start)));
      const size_t space = part.rfind(' ');
      const std::string last = space == std::string::npos ? part : part.substr(space + 1);
      EXPECT_FALSE(last.empty()) << "empty part: " << description;
      EXPECT_EQ(dangling.count(last), 0u) << "ends in " << last << ": " << description;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
}

// Two foods told apart only by their portion would look like one food twice in the list.
TEST_F(BundledDatabase, NoTwoFoodsDifferOnlyInTheirPortion) {
  std::map<std::string, std::string> byText;
  for (const std::string& record : foods_) {
    const std::string description(TrimmedRight(DescriptionOf(record)));
    const std::string text = description.substr(0, description.rfind(" ("));
    const auto [other, added] = byText.emplace(text, description);
    EXPECT_TRUE(added) << description << " beside " << other->second;
  }
}

// The words of a description's name (its first comma part) and of its other parts, split
// at spaces and brackets, without the portion.
struct DescriptionWords {
  std::vector<std::string> name;
  std::vector<std::string> later;
};
DescriptionWords WordsOf(const std::string& description) {
  DescriptionWords out;
  const std::string text = description.substr(0, description.rfind(" ("));
  std::vector<std::string>* into = &out.name;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == '(' || c == ')' || c == ',') {
      if (!word.empty()) into->push_back(word);
      word.clear();
      if (c == ',') into = &out.later;
    } else {
      word += c;
    }
  }
  return out;
}

// A search finds a food by how its name begins, and find by any of its words, so the listing
// writes each word one way: a name never writes a word of the converter's abbreviations or
// of USDA's variants one way here and the other there (BEEF, RND beside BF, RND; BRD beside
// BREAD), and a later part writes none of them but in its one spelling (BNLESS, never BNLS,
// BNLSS or BNLES; SKN, never SKIN; CHOIC, never CHC; & and W/, never AND and WITH). Beef cuts
// are named one way in the foods named BEEF, and there CHOC is never the grade.
TEST_F(BundledDatabase, WritesEachWordOneWay) {
  std::map<std::string, std::string> nameWith;   // a word -> the first name holding it
  std::map<std::string, std::string> laterWith;  // a word -> the first description holding it
  std::map<std::string, std::string> beefWith;   // the same, in the later parts of beef
  for (const std::string& record : foods_) {
    const std::string description(TrimmedRight(DescriptionOf(record)));
    const DescriptionWords words = WordsOf(description);
    for (const std::string& word : words.name) nameWith.emplace(word, description);
    for (const std::string& word : words.later) laterWith.emplace(word, description);
    if (words.name == std::vector<std::string>{"BEEF"})
      for (const std::string& word : words.later) beefWith.emplace(word, description);
  }
  using Pairs = std::span<const std::pair<std::string_view, std::string_view>>;
  for (const Pairs table : {Pairs(tables::kAbbreviations), Pairs(tables::kSpellingVariants)}) {
    for (const auto& [other, one] : table) {
      const auto spelled = nameWith.find(std::string(other));
      const auto shortened = nameWith.find(std::string(one));
      EXPECT_TRUE(spelled == nameWith.end() || shortened == nameWith.end())
          << other << " in \"" << (spelled == nameWith.end() ? "" : spelled->second) << "\" but "
          << one << " in \"" << (shortened == nameWith.end() ? "" : shortened->second) << "\"";
      const auto later = laterWith.find(std::string(other));
      EXPECT_TRUE(later == laterWith.end())
          << other << " for " << one << " in \"" << later->second << "\"";
    }
  }
  for (const auto& [other, one] : tables::kBeefWords) {
    const auto found = beefWith.find(std::string(other));
    EXPECT_TRUE(found == beefWith.end())
        << other << " for " << one << " in \"" << found->second << "\"";
  }
  // The spellings that kept BREAD from reaching a bread, and MEAT & SKN from its kin.
  for (const std::string& record : foods_) {
    const std::string description(TrimmedRight(DescriptionOf(record)));
    for (const char* other : {"BRD,", "MEAT AND SKN", " BNLS,", " CHC,", " SLCE", " SKIN,"})
      EXPECT_EQ(description.find(other), std::string::npos) << other << " in " << description;
  }
}

// The words USDA spells two ways, found from USDA's own data: for every food that SR21's
// table (build/sr21, fetched by scripts/ensure-deps --tests) and the SR28 subset both
// describe, the words in the same place of the same comma part where one is a short form of
// the other (its letters in order, the first the same: BROILR of BROILERS, JUCS of JUICES),
// joined into groups; plurals (POTATO, POTATOES) and joining and leading words (FOR, NO) are
// words of their own, and so are the pairs below, two words USDA shortens alike.
std::map<std::string, std::string> SpellingGroupsFromUsda() {
  const std::set<std::pair<std::string, std::string>> homographs = {
      {"LN", "LOIN"},  // LN is lean, and USDA's loin in some pork
      {"STKS", "STICKS"},
      {"PDR", "POWDERED"},
      {"PD", "POWDERED"},
      {"MARGARINE", "MARGARINE-LIKE"}};
  const auto words = [](const std::string& description) {
    std::vector<std::vector<std::string>> parts(1);
    std::string word;
    for (char c : description + ",") {
      const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      if (up == ' ' || up == ',') {
        if (!word.empty()) parts.back().push_back(word);
        word.clear();
        if (up == ',') parts.emplace_back();
      } else {
        word += up;
      }
    }
    parts.pop_back();
    return parts;
  };
  const auto isWordOfItsOwn = [](const std::string& word) {
    for (std::string_view joining : tables::kJoiningWords)
      if (word == joining) return true;
    for (std::string_view leading : tables::kLeadingWords)
      if (word == leading) return true;
    return false;
  };
  const auto shortFormOf = [](const std::string& shortForm, const std::string& longForm) {
    if (shortForm.size() < 2 || shortForm[0] != longForm[0]) return false;
    size_t at = 0;
    for (char c : longForm)
      if (at < shortForm.size() && shortForm[at] == c) ++at;
    return at == shortForm.size();
  };
  std::map<std::string, std::string> parent;
  const std::function<std::string(const std::string&)> root = [&](const std::string& word) {
    const auto found = parent.try_emplace(word, word).first;
    return found->second == word ? word : root(found->second);
  };

  std::map<std::string, std::string> sr21;
  std::ifstream abbrev(std::string(NUTRIMAP_BINARY_DIR) + "/../sr21/ABBREV.txt");
  for (std::string line; std::getline(abbrev, line);) {
    const size_t second = line.find("~^~");
    const size_t end = line.find("~^", second + 3);
    if (line.size() > 7 && second != std::string::npos && end != std::string::npos)
      sr21[line.substr(1, 5)] = line.substr(second + 3, end - second - 3);
  }
  EXPECT_GT(sr21.size(), 7000u) << "build/sr21/ABBREV.txt (scripts/ensure-deps --tests)";
  std::ifstream subset(std::string(NUTRIMAP_DATA_DIR) + "/usda_sr28_subset.tsv");
  for (std::string line; std::getline(subset, line);) {
    const size_t tab = line.find('\t');
    const auto old = sr21.find(line.substr(0, tab));
    if (tab != 5 || old == sr21.end()) continue;
    const auto now = words(line.substr(6, line.find('\t', 6) - 6));
    const auto then = words(old->second);
    if (now.size() != then.size()) continue;
    for (size_t p = 0; p < now.size(); ++p) {
      if (now[p].size() != then[p].size()) continue;
      for (size_t w = 0; w < now[p].size(); ++w) {
        const std::string& a = now[p][w];
        const std::string& b = then[p][w];
        if (a == b) continue;
        const std::string& shorter = a.size() <= b.size() ? a : b;
        const std::string& longer = a.size() <= b.size() ? b : a;
        if (longer == shorter + "S" || longer == shorter + "ES" || isWordOfItsOwn(a) ||
            isWordOfItsOwn(b) || homographs.count({shorter, longer}) != 0 ||
            !shortFormOf(shorter, longer))
          continue;
        parent[root(a)] = root(b);
      }
    }
  }
  // And the spellings the converter makes one, so that a word it knows two ways can come
  // back in neither (BRLER/FRYERS and BROILERS/FRYERS, which SR21 describes otherwise).
  for (const auto& [other, one] : tables::kSpellingVariants)
    if (std::string(one).find(' ') == std::string::npos)
      parent[root(std::string(other))] = root(std::string(one));
  std::map<std::string, std::string> groups;
  for (const auto& entry : parent) groups[entry.first] = root(entry.first);
  return groups;
}

// Every group the data gives is written one way in the names and one way in the later
// parts (a name spells a word out, a later part may shorten it: BREAST and BRST).
TEST_F(BundledDatabase, WritesEachWordOneWayInEveryGroupTheDataGives) {
  const std::map<std::string, std::string> groups = SpellingGroupsFromUsda();
  // From the data alone: BREAST and BRST, SWEET and SWT, and over a hundred more.
  ASSERT_GT(groups.size(), 100u);
  ASSERT_TRUE(groups.count("BRST") && groups.count("SWT") && groups.count("BROILR"));
  EXPECT_EQ(groups.at("BRST"), groups.at("BREAST"));
  EXPECT_EQ(groups.at("SWT"), groups.at("SWEET"));
  std::map<std::string, std::map<std::string, std::string>> nameSpellings;  // group -> word -> food
  std::map<std::string, std::map<std::string, std::string>> laterSpellings;
  for (const std::string& record : foods_) {
    const std::string description(TrimmedRight(DescriptionOf(record)));
    const DescriptionWords words = WordsOf(description);
    for (const auto& [list, into] :
         {std::pair{&words.name, &nameSpellings}, std::pair{&words.later, &laterSpellings}})
      for (const std::string& word : *list)
        if (const auto group = groups.find(word); group != groups.end())
          (*into)[group->second].emplace(word, description);
  }
  for (const auto* spellings : {&nameSpellings, &laterSpellings})
    for (const auto& [group, words] : *spellings) {
      if (words.size() < 2) continue;
      std::string seen;
      for (const auto& [word, description] : words) seen += "\n  " + word + " in " + description;
      ADD_FAILURE() << (spellings == &nameSpellings ? "names" : "later parts") << " write one word "
                    << words.size() << " ways:" << seen;
    }
}

// The abbreviation table of doc/data.md lists exactly the abbreviations the listing's later comma
// parts hold: none it lacks, none the file does not use.
TEST_F(BundledDatabase, DataPageListsEveryAbbreviationTheFileUses) {
  std::set<std::string> used;
  for (const std::string& record : foods_)
    for (const std::string& word : WordsOf(std::string(TrimmedRight(DescriptionOf(record)))).later)
      for (const auto& [longForm, shortForm] : tables::kAbbreviations)
        if (word == shortForm) used.insert(word);

  std::ifstream in(std::string(NUTRIMAP_DATA_DIR) + "/../doc/data.md");
  ASSERT_TRUE(in);
  std::set<std::string> listed;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "<!-- abbreviations: start -->") inTable = true;
    if (line == "<!-- abbreviations: end -->") inTable = false;
    if (!inTable || !line.starts_with("| ") || line.starts_with("| |")) continue;
    // | ABBR | meaning | ABBR | meaning | ...: every other cell is an abbreviation.
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.emplace_back(Trimmed(cell));
    for (size_t c = 0; c < cells.size(); c += 2)
      if (!cells[c].empty()) listed.insert(cells[c]);
  }
  EXPECT_EQ(listed, used);
}

// Foods a person counts are in the measure they count them in, not in cups: a banana, an
// egg, a slice of cheddar. And no portion says a weight it does not weigh (3 OZ of 85 g),
// nor ends in a word that leads on to more.
TEST_F(BundledDatabase, PortionsAreMeasuresAPersonCountsIn) {
  const char* counted[] = {
      "BANANAS, RAW (",
      "APPLES, RAW, W/ SKN (",
      "ORANGES, RAW, ALL COMM VAR (",
      "PEARS, RAW (",
      "EGG, WHL, CKD, HARD-BOILED (",
      "EGG, WHL, RAW, FRSH (",
      "CHEESE, CHEDDAR (",
      "BREAD, WHITE, COMMLY PREP (",
      "CARROTS, RAW (",
      "ONIONS, RAW (",
      "PEPPERS, SWT, RED, RAW (",
      "GARLIC, RAW (",
      "POTATOES, BKD, FLESH & SKN (",
      "CHICKEN, BRLRS OR FRYRS, BRST, RSTD (",
  };
  for (const char* food : counted) {
    const auto record = std::find_if(foods_.begin(), foods_.end(),
                                     [food](const std::string& r) { return r.starts_with(food); });
    ASSERT_NE(record, foods_.end()) << "missing: " << food;
    const std::string description(TrimmedRight(DescriptionOf(*record)));
    const std::string portion = description.substr(description.rfind(" (") + 2);
    EXPECT_EQ(portion.find(" CUP"), std::string::npos) << description;
    EXPECT_NE(portion, "100G)") << description;
  }

  for (const std::string& record : foods_) {
    const std::string description(TrimmedRight(DescriptionOf(record)));
    const std::string portion = description.substr(description.rfind(" (") + 2);
    const size_t comma = portion.rfind(", ");
    if (comma == std::string::npos) {
      EXPECT_EQ(portion, "100G)") << description;
      continue;
    }
    const std::string measure = portion.substr(0, comma);
    const std::optional<double> grams =
        ParseDecimal(portion.substr(comma + 2, portion.size() - comma - 4));
    ASSERT_TRUE(grams.has_value()) << description;
    const size_t space = measure.find(' ');
    ASSERT_NE(space, std::string::npos) << description;
    EXPECT_FALSE(tables::WeighsOtherThanItSays(measure, *grams)) << description;
    // A weight says nothing more (3 OZ, never 3 OZ GRILLED PATTIES).
    const std::string unit = measure.substr(space + 1);
    if (unit.starts_with("OZ") || unit.starts_with("LB")) {
      EXPECT_TRUE(unit == "OZ" || unit == "LB") << description;
    }
    const std::string last = measure.substr(measure.rfind(' ') + 1);
    for (const char* leading : {"OR", "&", "W/", "WO/", "OF", "IN", "WITH"})
      EXPECT_NE(last, leading) << description;
  }
}

TEST_F(BundledDatabase, LeavesOutBabyFoodsRestaurantsAndBrands) {
  for (const std::string& record : foods_) {
    const std::string description(TrimmedRight(DescriptionOf(record)));
    for (const char* word : {"BABYFOOD", "RESTAURANT", "KELLOGG", "CAMPBELL'S", "KEEBLER",
                             "MCDONALD", "QUAKER", "GENERAL MILLS", "OCEAN SPRAY"})
      EXPECT_EQ(description.find(word), std::string::npos) << description;
  }
}

}  // namespace
}  // namespace nutrimap
