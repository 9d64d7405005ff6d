// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Food tables of other sources made into food records: USDA's Standard Reference as
// published (release 21, the data of Debian's gourmand package that scripts/ensure-deps puts
// in build/sr21), the compact table of SR28 the program ships, and an Open Food Facts export.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "food/food_record.h"
#include "tables/off_table.h"
#include "tables/select.h"
#include "tables/sr_table.h"
#include "tables/subset.h"

namespace nutrimap::tables {
namespace {

const std::string kSr21 = std::string(NUTRIMAP_BINARY_DIR) + "/../sr21/";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path << " (scripts/ensure-deps --tests puts USDA SR21 there)";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record of each description among the records, by its description without padding.
std::map<std::string, std::string> ByDescription(const std::vector<std::string>& records) {
  std::map<std::string, std::string> out;
  for (const std::string& record : records) {
    std::string description(DescriptionOf(record));
    description.erase(description.find_last_not_of(' ') + 1);
    out[description] = record;
  }
  return out;
}

struct Expected {
  const char* description;
  std::vector<std::string> columns;  // kcal, fibre, carbohydrate, fat, protein
};

void ExpectRecords(const std::vector<std::string>& records, const std::vector<Expected>& foods) {
  const std::map<std::string, std::string> found = ByDescription(records);
  for (const Expected& food : foods) {
    const auto record = found.find(food.description);
    ASSERT_NE(record, found.end()) << "missing: " << food.description;
    std::vector<std::string> columns;
    for (FoodColumn column : kFoodColumns) columns.emplace_back(FieldOf(record->second, column));
    EXPECT_EQ(columns, food.columns) << food.description;
  }
}

std::vector<SourceFood> Sr21() {
  std::vector<SourceFood> foods = ReadSrAbbrev(FileText(kSr21 + "ABBREV.txt"));
  TakeWeights(foods, ReadSrWeights(FileText(kSr21 + "WEIGHT.txt")));
  return foods;
}

// ABBREV.txt lines of SR21 (51 fields) and SR28 (53): the leading nine and trailing five
// fields are found in both; a ^ inside ~text~ is text.
TEST(SrTable, ReadsTheFieldsOfEveryRelease) {
  const std::string sr21 = "~09003~^~APPLES,RAW,WITH SKIN~^85.56^52^0.26^0.17^0.19^13.81^2.4" +
                           std::string(37, '^') +
                           "^125.00^~1 cup, quartered or chopped~^108.76^~1 cup, slices~^8\r\n";
  const std::string sr28 = "~01001~^~BUTTER^WITH SALT~^15.87^717^0.85^81.11^2.11^0.06^0.0" +
                           std::string(39, '^') + "^5.0^~1 pat~^^~~^0\n";
  // Each release is a file of its own: every line of one file has the same fields.
  std::vector<SourceFood> foods = ReadSrAbbrev(sr21);
  const std::vector<SourceFood> butter = ReadSrAbbrev(sr28);
  foods.insert(foods.end(), butter.begin(), butter.end());
  ASSERT_EQ(foods.size(), 2u);
  EXPECT_EQ(foods[0].ndb, "09003");
  EXPECT_EQ(foods[0].description, "APPLES,RAW,WITH SKIN");
  // kcal, fibre, carbohydrate, fat, protein.
  EXPECT_EQ(foods[0].per100[0], 52);
  EXPECT_EQ(foods[0].per100[1], 2.4);
  EXPECT_EQ(foods[0].per100[2], 13.81);
  EXPECT_EQ(foods[0].per100[3], 0.17);
  EXPECT_EQ(foods[0].per100[4], 0.26);
  ASSERT_EQ(foods[0].measures.size(), 2u);
  EXPECT_EQ(foods[0].measures[1].grams, 108.76);
  EXPECT_EQ(foods[0].measures[1].text, "1 cup, slices");
  EXPECT_EQ(foods[1].description, "BUTTER^WITH SALT");
  EXPECT_EQ(foods[1].per100[1], 0.0);
  EXPECT_FALSE(foods[1].measures[1].grams);
}

// Butter with salt as SR28's ABBREV.txt publishes it: the nutrients stand at their places;
// SR21's shorter line gives none.
TEST(SrTable, Sr28AbbrevGivesTheNutrientsAtTheirPlaces) {
  const std::string butter =
      "~01001~^~BUTTER,WITH SALT~^15.87^717^0.85^81.11^2.11^0.06^0.0^0.06^24^0.02^2^24^24^643^"
      "0.09^0.000^0.000^1.0^0.0^0.005^0.034^0.042^0.110^0.003^3^0^3^3^18.8^0.17^2499^684^671^0^"
      "158^0^0^0^2.32^0.0^0^7.0^51.368^21.021^3.043^215^5.0^~1 pat,  (1\" sq, 1/3\" high)~^14.2^"
      "~1 tbsp~^0\n";
  const std::string sr21 = "~09003~^~APPLES,RAW,WITH SKIN~^85.56^52^0.26^0.17^0.19^13.81^2.4" +
                           std::string(37, '^') + "^125.00^~1 cup~^108.76^~1 cup, slices~^8\n";
  // Each release is a file of its own: every line of one file has the same fields.
  std::vector<SourceFood> foods = ReadSrAbbrev(butter);
  const std::vector<SourceFood> apples = ReadSrAbbrev(sr21);
  foods.insert(foods.end(), apples.begin(), apples.end());
  ASSERT_EQ(foods.size(), 2u);
  const std::pair<const char*, double> published[] = {{"water", 15.87},
                                                      {"sugars", 0.06},
                                                      {"calcium", 24},
                                                      {"iron", 0.02},
                                                      {"magnesium", 2},
                                                      {"phosphorus", 24},
                                                      {"potassium", 24},
                                                      {"sodium", 643},
                                                      {"zinc", 0.09},
                                                      {"selenium", 1},
                                                      {"vitamin_c", 0},
                                                      {"thiamin", 0.005},
                                                      {"riboflavin", 0.034},
                                                      {"niacin", 0.042},
                                                      {"pantothenic_acid", 0.11},
                                                      {"vitamin_b6", 0.003},
                                                      {"folate", 3},
                                                      {"choline", 18.8},
                                                      {"vitamin_b12", 0.17},
                                                      {"vitamin_a", 684},
                                                      {"vitamin_e", 2.32},
                                                      {"vitamin_d", 0},
                                                      {"vitamin_k", 7},
                                                      {"saturated_fat", 51.368},
                                                      {"monounsaturated_fat", 21.021},
                                                      {"polyunsaturated_fat", 3.043},
                                                      {"cholesterol", 215},
                                                      {"copper", 0},
                                                      {"manganese", 0}};
  static_assert(std::size(published) == kNutrientCount);
  for (const auto& [name, value] : published)
    EXPECT_EQ(foods[0].nutrients[*NutrientNamed(name)], value) << name;
  for (const auto& value : foods[1].nutrients) EXPECT_FALSE(value.has_value());

  // The shipped subset carries the same values under the nutrients' names.
  const std::vector<SourceFood> subset =
      ReadSubset(FileText(std::string(NUTRIMAP_DATA_DIR) + "/usda_sr28_subset.tsv"));
  ASSERT_EQ(subset[0].ndb, "01001");
  EXPECT_EQ(subset[0].nutrients, foods[0].nutrients);
}

TEST(SrTable, RefusesWhatIsNoTableNamingTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"~01001~^~BUTTER~^1^2\n", "line 1: 4 fields, not an ABBREV.txt line"},
      {"\n~01001~^~BUTTER\n", "line 2: a ~ that is not closed"},
      {"~01001~^~BUTTER~^1^7O7^1^1^1^1^1^^^^^^\n", "line 1: \"7O7\" is not a number"},
      {"~~^~BUTTER~^1^717^1^1^1^1^1^^^^^^\n", "line 1: no NDB number or description"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ReadSrAbbrev(text);
      ADD_FAILURE() << "read: " << text;
    } catch (const TableError& error) {
      EXPECT_EQ(error.message, message);
    }
  }
}

// Damaged tables, each as a table of inputs: refused with the line and the reason, or with a
// skip left out and counted, the good lines read as ever.
TEST(DamagedTables, AreRefusedNamingTheLineOrWithSkipLeftOutAndCounted) {
  const std::string butter =
      "~01001~^~BUTTER,WITH SALT~^15.87^717^0.85^81.11^2.11^0.06^0^"
      "5^~1 pat~^14.2^~1 tbsp~^0\n";
  const std::string cheese =
      "~01004~^~CHEESE,BLUE~^42.41^353^21.4^28.74^5.11^2.34^0^"
      "28^~1 oz~^17^~1 cup~^0\n";
  struct Case {
    const char* what;
    std::string table;
    const char* refusal;
  };
  const Case sr[] = {
      {"a caret in the description, outside its ~",
       "~01003~^~BUTTER OIL~^X^0.24^876^0.28^99.48^0^0^0^12.8^~1 tbsp~^205^~1 cup~^0\n",
       "line 2: 15 fields where the file's lines have 14"},
      {"a description without its ~",
       "~01003~^BUTTER OIL^0.24^876^0.28^99.48^0^0^0^12.8^~1 tbsp~^205^~1 cup~^0\n",
       "line 2: field 2 (\"BUTTER OIL\") is a text outside its ~"},
      {"a field missing",
       "~01003~^~BUTTER OIL~^0.24^876^0.28^99.48^0^0^12.8^~1 tbsp~^205^~1 cup~^0\n",
       "line 2: 13 fields, not an ABBREV.txt line"},
      {"a decimal comma",
       "~01003~^~BUTTER OIL~^0,24^876^0.28^99.48^0^0^0^12.8^~1 tbsp~^205^~1 cup~^0\n",
       "line 2: \"0,24\" is not a number"},
      {"cut short", cheese.substr(0, cheese.size() - 12),
       "line 2: the file ends inside this line (cut short)"},
  };
  for (const Case& c : sr) {
    SCOPED_TRACE(c.what);
    const std::string text = butter + c.table;
    try {
      ReadSrAbbrev(text);
      ADD_FAILURE() << "read";
    } catch (const TableError& error) {
      EXPECT_EQ(error.message, c.refusal);
    }
    BadLines bad;
    const std::vector<SourceFood> foods = ReadSrAbbrev(text + cheese, &bad);
    // A line cut short runs into the next one, and the two are one damaged line.
    EXPECT_EQ(bad.count, 1);
    if (c.what != std::string("cut short")) {
      EXPECT_EQ(bad.first, c.refusal);
      ASSERT_EQ(foods.size(), 2u);
      EXPECT_EQ(foods[1].description, "CHEESE,BLUE");
    }
    // Left out at the end of the file too.
    BadLines last;
    EXPECT_EQ(ReadSrAbbrev(text, &last).size(), 1u);
    EXPECT_EQ(last.count, 1);
  }

  const std::string header =
      "code\tproduct_name\tenergy-kcal_100g\tfat_100g\tproteins_100g\tserving_quantity\n";
  const Case off[] = {
      {"a row cut short of its columns", "2\tOATS\t370\n",
       "line 3: 3 columns where the header has 6 (a row cut short)"},
      {"a decimal comma", "2\tOATS\t370\t6,5\t13\t40\n",
       "line 3: fat_100g \"6,5\" is not a number as the export writes one"},
      {"a unit", "2\tOATS\t370 kcal\t6.5\t13\t40\n",
       "line 3: energy-kcal_100g \"370 kcal\" is not a number as the export writes one"},
      {"cut short", "2\tOATS\t370\t6.5\t1", "line 3: the file ends inside this line (cut short)"},
  };
  for (const Case& c : off) {
    SCOPED_TRACE(c.what);
    const std::string text = header + "1\tRICE\t360\t0.6\t7\t50\n" + c.table;
    try {
      ReadOffTable(text);
      ADD_FAILURE() << "read";
    } catch (const TableError& error) {
      EXPECT_EQ(error.message, c.refusal);
    }
    BadLines bad;
    const OffTable table = ReadOffTable(text, &bad);
    EXPECT_EQ(bad.count, 1);
    EXPECT_EQ(bad.first, c.refusal);
    ASSERT_EQ(table.foods.size(), 1u);
    EXPECT_EQ(table.foods[0].description, "RICE");
  }
}

// WEIGHT.txt gives every measure, in its sequence order whatever the lines' order, its
// amount as a person writes it (.5 cup, which the record shows as 1/2 CUP).
TEST(SrTable, TakesEveryHouseholdMeasureInSequenceOrder) {
  const auto weights = ReadSrWeights(
      "~09003~^2^1^~cup slices~^109^60^6.953\r\n"
      "~09003~^1^1^~cup, quartered or chopped~^125^^\r\n"
      "~01001~^1^0.5^~cup~^113.5^^\r\n");
  ASSERT_EQ(weights.at("09003").size(), 2u);
  EXPECT_EQ(weights.at("09003")[0].text, "1 cup, quartered or chopped");
  EXPECT_EQ(weights.at("09003")[1].grams, 109);
  EXPECT_EQ(weights.at("01001")[0].text, ".5 cup");
}

// SR21's foods through the bundled file's rules, sampled: each one's values are USDA's
// published SR21 values per 100 g (ABBREV.txt) times its portion's grams (the measure of
// WEIGHT.txt a person counts in, ChoosePortion) / 100, rounded as the columns hold them.
TEST(SrTable, Sr21ImportCarriesThePublishedValuesScaledToEachPortion) {
  const std::vector<SourceFood> sr21 = Sr21();
  EXPECT_EQ(sr21.size(), 7413u);
  const TableRecords household = RecordsOf(sr21, {});
  EXPECT_EQ(household.records.size(), kMaxFoods);
  ExpectRecords(
      household.records,
      {
          // 01009: 403 kcal, fibre 0, carb 1.28, fat 33.14, protein 24.9; 1 slice, not
          // the cup diced WEIGHT.txt lists first, 28 g: 112.84, 0, .3584, 9.2792, 6.972.
          {"CHEESE, CHEDDAR (1 SLICE, 28G)", {"113", "   0", " .36", "9.28", "6.97"}},
          // 09003: 52, 2.4, 13.81, 0.17, 0.26; the medium of its four sizes, 182 g: 94.64,
          // 4.368, 25.1342, .3094, .4732.
          {"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)", {" 95", "4.37", "25.1", " .31", " .47"}},
          // 18075: 247, 6.8, 41.29, 3.35, 12.95; 1 oz, WEIGHT.txt's first, is kept as
          // USDA's serving, 28.35 g: 70.0245, 1.9278, 11.705715, .949725, 3.671325.
          {"BREAD, WHOLE-WHEAT, COMM. PREP (1 OZ, 28G)", {" 70", "1.93", "11.7", " .95", "3.67"}},
          // 19296: 304, 0.2, 82.4, 0, 0.3; a cup of 339 g would be 1,031 kcal, so the
          // tbsp of 21 g: 63.84, .042, 17.304, 0, .063.
          {"HONEY (1 TBSP, 21G)", {" 64", " .04", "17.3", "   0", " .06"}},
          // 11090: 34, 2.6, 6.64, 0.37, 2.82; a spear, the first thing counted (the bunch
          // is bought, not eaten), 31 g: 10.54, .806, 2.0584, .1147, .8742.
          {"BROCCOLI, RAW (1 SPEAR, 31G)", {" 11", " .81", "2.06", " .11", " .87"}},
          // 09040: 89, 2.6, 22.84, 0.33, 1.09; the medium of five sizes, 118 g: 105.02,
          // 3.068, 26.9512, .3894, 1.2862.
          {"BANANAS, RAW (1 MEDIUM, 118G)", {"105", "3.07", "  27", " .39", "1.29"}},
      });
  const TableRecords per100 = RecordsOf(sr21, {.portion = PortionRule::Hundred});
  ExpectRecords(
      per100.records,
      {
          {"CHEESE, CHEDDAR (100G)", {"403", "   0", "1.28", "33.1", "24.9"}},
          {"HONEY (100G)", {"304", "  .2", "82.4", "   0", "  .3"}},
          {"BREAD, WHOLE-WHEAT, COMM. PREP (100G)", {"247", " 6.8", "41.3", "3.35", "  13"}},
      });
}

// The compact table holds what a record needs of every food, so reading it back gives the
// same foods.
TEST(SrTable, CompactTableReadsBackAsTheFoodsItHolds) {
  std::vector<SourceFood> foods =
      ReadSubset(FileText(std::string(NUTRIMAP_DATA_DIR) + "/usda_sr28_subset.tsv"));
  foods.resize(300);
  foods[1].measures.push_back({2.5, "1 pat, (1\" sq)"});
  // A measure without a weight, which no portion can use, is not kept.
  for (SourceFood& food : foods)
    std::erase_if(food.measures, [](const Measure& m) { return !m.grams; });
  const std::vector<SourceFood> back = ReadCompactTable(CompactTable(foods));
  ASSERT_EQ(back.size(), foods.size());
  for (size_t f = 0; f < foods.size(); ++f) {
    EXPECT_EQ(back[f].ndb, foods[f].ndb);
    EXPECT_EQ(back[f].description, foods[f].description);
    EXPECT_EQ(back[f].per100, foods[f].per100) << foods[f].ndb;
    EXPECT_EQ(back[f].nutrients, foods[f].nutrients) << foods[f].ndb;
    ASSERT_EQ(back[f].measures.size(), foods[f].measures.size()) << foods[f].ndb;
    for (size_t m = 0; m < foods[f].measures.size(); ++m) {
      EXPECT_EQ(back[f].measures[m].grams, foods[f].measures[m].grams) << foods[f].ndb;
      EXPECT_EQ(back[f].measures[m].text, foods[f].measures[m].text) << foods[f].ndb;
    }
  }
  EXPECT_THROW(ReadCompactTable("~01001~^~BUTTER~\n"), TableError);
  EXPECT_THROW(ReadCompactTable("~NUTRIMAP USDA TABLE~^2^salt_mg\n"), TableError);
  // A table of version 1, which carried no nutrient, still reads.
  const std::vector<SourceFood> old = ReadCompactTable(
      "~NUTRIMAP USDA TABLE~^1\n~01001~^~BUTTER~^717^0^0.06^81.11^0.85^5^~1 pat~\n");
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].per100[0], 717);
  EXPECT_EQ(old[0].measures.size(), 1u);
  EXPECT_FALSE(old[0].nutrients[*NutrientNamed("sodium")]);
}

// What a user chooses of USDA's table: groups to take or leave out, words, a limit that keeps
// the head of the bundled ranking.
TEST(TableChoice, TakesTheGroupsWordsAndLimitAskedFor) {
  const std::vector<SourceFood> sources =
      ReadSubset(FileText(std::string(NUTRIMAP_DATA_DIR) + "/usda_sr28_subset.tsv"));
  const auto kept = [&](const Choice& choice) {
    const Candidates candidates = CandidatesOf(sources, choice);
    std::vector<std::string> ndbs;
    for (const Food* food : Select(candidates.foods).kept) ndbs.push_back(food->source->ndb);
    return ndbs;
  };
  const std::vector<std::string> fish = kept({.groups = {"15"}});
  EXPECT_GT(fish.size(), 200u);
  for (const std::string& ndb : fish) EXPECT_EQ(UsdaGroupOf(ndb), "15") << ndb;

  // Meat, poultry and fish left out: beef's later numbers (23) count with beef (13).
  const std::vector<std::string> vegetarian =
      kept({.groups = {"-05", "-07", "-10", "-13", "-15", "-17"}});
  EXPECT_EQ(vegetarian.size(), kMaxFoods);
  for (const std::string& ndb : vegetarian)
    for (const char* meat : {"05", "07", "10", "13", "15", "17", "23"})
      EXPECT_NE(ndb.substr(0, 2), meat) << ndb;

  // Baby foods, which the bundled file leaves out, when asked for by their group.
  EXPECT_GT(kept({.groups = {"03"}}).size(), 100u);

  // Words anywhere, in either spelling: BREAST finds BRST.
  const Candidates breasts = CandidatesOf(sources, {.words = {"chicken", "breast"}});
  EXPECT_GT(breasts.foods.size(), 10u);
  for (const Food& food : breasts.foods) {
    EXPECT_NE(food.clean.find("CHICK"), std::string::npos) << food.clean;
    EXPECT_NE(food.clean.find("BR"), std::string::npos) << food.clean;
  }

  // Each word in any of its spellings: SWEET and USDA's SWT, OATMEAL and OATS.
  const size_t sweet = CandidatesOf(sources, {.words = {"peppers", "sweet"}}).foods.size();
  EXPECT_GT(sweet, 10u);
  EXPECT_EQ(sweet, CandidatesOf(sources, {.words = {"peppers", "swt"}}).foods.size());
  EXPECT_GT(CandidatesOf(sources, {.words = {"oatmeal"}}).foods.size(), 5u);

  // A limit keeps the head of the same ranking.
  const Candidates every = CandidatesOf(sources, {});
  const std::vector<const Food*> all = Select(every.foods).kept;
  const std::vector<const Food*> head = Select(every.foods, 100).kept;
  ASSERT_EQ(head.size(), 100u);
  EXPECT_EQ(head, std::vector<const Food*>(all.begin(), all.begin() + 100));
}

// A small export in Open Food Facts' shape: kcal where given, else kJ / 4.184; carbohydrate
// made USDA's (by difference) by adding the fibre; the serving as the household measure.
// A measure whose words name a weight it does not weigh ("12 oz, serving 2.7 oz" of 77 g)
// is passed over for the next one, never cut into a wrong portion.
TEST(TablePortion, AMeasureNamingAnotherWeightIsPassedOver) {
  const struct {
    const char* text;
    double grams;
    bool other;
  } cases[] = {
      {"12 OZ", 77, true},    {"12 OZ", 340, false}, {"1 OZ", 21, true},   {"1 OZ", 28.35, false},
      {"1/2 LB", 227, false}, {"1 LB", 300, true},   {"1 CUP", 77, false}, {"3 OZ", 85, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WeighsOtherThanItSays(c.text, c.grams), c.other) << c.text << " " << c.grams;

  SourceFood sausage{"07999", "SAUSAGE, TEST", {{300, 12, 25, 2, 0}}, {}};
  sausage.measures = {{77, "12 oz, serving 2.7 oz"}, {28, "1 oz"}};
  const std::optional<Food> food = Convert(sausage);
  ASSERT_TRUE(food.has_value());
  EXPECT_NE(food->record.find("(1 OZ, 28G)"), std::string::npos) << food->record;
  sausage.measures.pop_back();
  EXPECT_NE(Convert(sausage)->record.find("(100G)"), std::string::npos);
}

// A measure as a portion says it: no bracketed aside, no restatement in other units, no note
// on what the weight already leaves out, the first of two forms weighed alike; the rest kept,
// after the unit in the file's abbreviations.
TEST(TablePortion, MeasureTextKeepsWhatChangesTheWeight) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 cup, mashed", "1 CUP MASHED"},
      {".5 cup, chopped", "1/2 CUP CHOPD"},
      {"1 medium (7\" to 7-7/8\" long)", "1 MEDIUM"},
      {"1 potato, large (3\" to 4-1/4\" dia.", "1 POTATO LARGE"},
      {".5 breast, bone and skin removed", "1/2 BREAST"},
      {"1 piece, cooked, excluding refuse", "1 PIECE"},
      {"1 cup, quartered or chopped", "1 CUP QUARTERED"},
      {"1 can,  or bottle (16 fl oz)", "1 CAN"},
      {"1 tsp, or 1 packet", "1 TSP"},
      {"1 small, 2-3/4 in. dia., 5/8 in. thick.", "1 SMALL"},
      {"2 links, 1 NLEA serving", "2 LINKS"},
      {"1 jigger 1.5 fl oz", "1 JIGGER"},
      {"3 oz, grilled patties", "3 OZ"},
      {"1 cup, spaghetti not packed", "1 CUP SPAGHETTI"},
      {"1 slice, thin", "1 SLICE THIN"},
      {"1 tablespoon", "1 TBSP"},
  };
  for (const auto& [usda, text] : cases) EXPECT_EQ(MeasureText(usda), text) << usda;
}

// The portion chosen of a food's measures, as USDA lists them: the thing a person counts
// before cups, the middle size of a whole one, USDA's first spoon or weight kept, a drink by
// the cup or can, and never what is bought, a serving or a yield where anything else fits.
TEST(TablePortion, ChoosesTheMeasureAPersonCountsIn) {
  struct Case {
    const char* name;  // the food's first comma part
    std::vector<Measure> measures;
    const char* portion;  // "" for none
    double most = 1000;   // the grams the columns take at most
  };
  const Case cases[] = {
      {"BANANAS",
       {{225, "1 cup, mashed"},
        {150, "1 cup, sliced"},
        {81, "1 extra small (less than 6\" long)"},
        {101, "1 small (6\" to 6-7/8\" long)"},
        {118, "1 medium (7\" to 7-7/8\" long)"},
        {136, "1 large (8\" to 8-7/8\" long)"},
        {152, "1 extra large (9\" or longer)"},
        {126, "1 NLEA serving"}},
       "(1 MEDIUM, 118G)"},
      // USDA weighs eggs small to jumbo: the middle is the large.
      {"EGG",
       {{50, "1 large"},
        {56, "1 extra large"},
        {243, "1 cup (4.86 large eggs)"},
        {63, "1 jumbo"},
        {44, "1 medium"},
        {38, "1 small"}},
       "(1 LARGE, 50G)"},
      {"EGG", {{136, "1 cup, chopped"}, {8.5, "1 tbsp"}, {50, "1 large"}}, "(1 LARGE, 50G)"},
      // Four sizes: of the two middle ones, the medium.
      {"APPLES",
       {{125, "1 cup, quartered or chopped"},
        {109, "1 cup slices"},
        {223, "1 large (3-1/4\" dia)"},
        {182, "1 medium (3\" dia)"},
        {149, "1 small (2-3/4\" dia)"},
        {101, "1 extra small (2-1/2\" dia)"}},
       "(1 MEDIUM, 182G)"},
      // The fruit names no size, so it is the one.
      {"ORANGES",
       {{180, "1 cup, sections"},
        {184, "1 large,  (3-1/16\" dia)"},
        {96, "1 small (2-3/8\" dia)"},
        {131, "1 fruit (2-5/8\" dia)"}},
       "(1 FRUIT, 131G)"},
      {"POTATOES",
       {{148, "1 NLEA serving"},
        {299, "1 potato, large (3\" to 4-1/4\" dia."},
        {173, "1 potato medium"},
        {138, "1 potato small"}},
       "(1 POTATO MEDIUM, 173G)"},
      // The whole tomato in three sizes, before the first thing counted, a kind of tomato.
      {"TOMATOES",
       {{149, "1 cup cherry tomatoes"},
        {62, "1 Italian tomato"},
        {182, "1 large whole (3\" dia)"},
        {123, "1 medium whole (2-3/5\" dia)"},
        {91, "1 small whole (2-2/5\" dia)"}},
       "(1 MEDIUM, 123G)"},
      {"CHEESE",
       {{132, "1 cup, diced"},
        {113, "1 cup, shredded"},
        {17, "1 cubic inch"},
        {28, "1 slice (1 oz)"}},
       "(1 SLICE, 28G)"},
      {"CHICKEN",
       {{140, "1 cup, chopped or diced"},
        {52, "1 unit,  (yield from 1 lb ready-to-cook chicken)"},
        {86, ".5 breast, bone and skin removed"}},
       "(1/2 BREAST, 86G)"},
      // No thing counted: the first cup, its qualifier kept; a bunch or a head is bought.
      {"CARROTS", {{128, "1 cup, chopped"}, {110, "1 cup, grated"}}, "(1 CUP CHOPD, 128G)"},
      {"BROCCOLI", {{91, "1 cup, chopped"}, {608, "1 bunch"}}, "(1 CUP CHOPD, 91G)"},
      {"LETTUCE", {{539, "1 head, medium (6\" dia)"}, {72, "1 cup shredded"}}, "(1 CUP SHRD, 72G)"},
      // A pistachio is eaten by the handful.
      {"PISTACHIO NUTS", {{123, "1 cup"}, {0.7, "1 kernel"}}, "(1 CUP, 123G)"},
      // USDA's first spoon or weight stays: honey's cup does not fit, meat is weighed.
      {"HONEY", {{339, "1 cup"}, {21, "1 tbsp"}, {14, "1 packet (0.5 oz)"}}, "(1 TBSP, 21G)", 330},
      {"FISH", {{85, "3 oz"}, {198, ".5 fillet"}}, "(3 OZ, 85G)"},
      // A serving, a packet of one, is no spoon.
      {"SUGARS", {{2.8, "1 serving, packet"}, {4.2, "1 tsp"}, {200, "1 cup"}}, "(1 TSP, 4.2G)"},
      // Drinks by the cup or the can, not the fluid ounce; a can of beans is bought.
      {"BEVERAGES",
       {{29.6, "1 fl oz"}, {178, "6 fl oz"}, {237, "1 cup (8 fl oz)"}},
       "(1 CUP, 237G)"},
      {"CARBONATED BEV", {{31, "1 fl oz"}, {368, "1 can (12 fl oz)"}}, "(1 CAN, 368G)"},
      {"BEANS", {{439, "1 can"}, {256, "1 cup"}}, "(1 CUP, 256G)"},
      // The piece a pound of raw meat yields is no piece a person counts.
      {"BEEF",
       {{314, "1 piece, cooked, excluding refuse (yield from 1 lb raw meat with refuse)"},
        {140, "1 cup, chopped"}},
       "(1 CUP CHOPD, 140G)"},
      {"SAUSAGE", {{77, "12 oz, serving 2.7 oz"}, {28, "1 oz"}}, "(1 OZ, 28G)"},
      // A qualifier that does not fit is not cut off: no portion.
      {"WHEAT FLOURS", {{137, "1 cup,  unsifted, dipped"}}, ""},
      {"HONEY", {{339, "1 cup"}}, "", 330},
  };
  for (const Case& c : cases) {
    const std::optional<Portion> portion =
        ChoosePortion(c.name, c.measures, [&c](double grams) { return grams <= c.most; });
    EXPECT_EQ(portion ? portion->text : "", c.portion) << c.name << " " << c.measures[0].text;
    if (portion) {
      EXPECT_EQ(c.measures[portion->measure].grams, portion->grams) << c.name;
    }
  }
}

// The further measures of SR21 are added after a food's own, in their order; a number no
// food has is passed over, a damaged line refused with its number.
TEST(TablePortion, AddMeasuresTakesSr21sMeasuresAfterTheFoodsOwn) {
  std::vector<SourceFood> foods = {{"09040", "BANANAS, RAW", {}, {{225, "1 cup, mashed"}}}};
  AddMeasures(foods,
              "ndb\tgrams\tmeasure\n09040\t118\t1 medium (7\" to 7-7/8\" long)\n"
              "99999\t1\t1 piece\n09040\t126\t1 NLEA serving\n");
  ASSERT_EQ(foods[0].measures.size(), 3u);
  EXPECT_EQ(foods[0].measures[1].text, "1 medium (7\" to 7-7/8\" long)");
  EXPECT_EQ(foods[0].measures[1].grams, 118);
  EXPECT_EQ(foods[0].measures[2].text, "1 NLEA serving");
  const std::pair<const char*, const char*> refused[] = {
      {"ndb\tmeasure\n", "line 1: not the header of the measures"},
      {"ndb\tgrams\tmeasure\n09040\t11x\t1 cup\n", "line 2: \"11x\" is not a number"},
      {"ndb\tgrams\tmeasure\n09040\t118\n", "line 2: not an NDB number, grams and measure"},
  };
  for (const auto& [text, message] : refused) {
    try {
      AddMeasures(foods, text);
      ADD_FAILURE() << "read: " << text;
    } catch (const SubsetError& error) {
      EXPECT_EQ(error.message, message);
    }
  }
}

TEST(OffTable, MakesRecordsWithUsdaCarbohydrateAndKcal) {
  const OffTable table =
      ReadOffTable(FileText(std::string(NUTRIMAP_FIXTURE_DIR) + "/off-export.tsv"));
  EXPECT_EQ(table.foods.size(), 5u);
  EXPECT_EQ(table.leftOut, 2u);  // one without a name, one without values
  const Choice off{.usda = false};
  ExpectRecords(RecordsOf(table.foods, off).records,
                {
                    // 400 kcal (not 1674 kJ / 4.184 = 400.1), fibre 5, carbohydrate 60 + 5,
                    // fat 12, protein 6; the bar of 40 g.
                    {"MUESLI BAR, APRICOT (1 BAR, 40G)", {"160", "   2", "  26", " 4.8", " 2.4"}},
                    // No kcal: 1548 kJ / 4.184 = 369.98 kcal; carbohydrate 58.7 + 10.1; a
                    // serving named by its weight only is 1 serving.
                    {"ROLLED OATS (1 SERVING, 40G)", {"148", "4.04", "27.5", " 2.8", " 5.4"}},
                    // Only energy_100g, in kJ: 556 / 4.184 = 132.9; no fibre to add; no serving.
                    {"GREEK STYLE YOGHURT (100G)", {"133", "   0", "   4", "  10", " 4.1"}},
                    // 292 kcal beside 1201 kJ (which would be 287); accents made plain.
                    {"CREME FRAICHE EPAISSE (100G)", {"292", "   0", " 2.6", "  30", " 2.2"}},
                });
  ExpectRecords(RecordsOf(table.foods, {.portion = PortionRule::Hundred, .usda = false}).records,
                {{"MUESLI BAR, APRICOT (100G)", {"400", "   5", "  65", "  12", "   6"}}});
  EXPECT_THROW(ReadOffTable("code\tname\n1\tx\n"), TableError);
}

}  // namespace
}  // namespace nutrimap::tables
