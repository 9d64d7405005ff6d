// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/food.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/thousandths.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "tables/text.h"
#include "tables/words.h"

namespace nutrimap::tables {
namespace {

constexpr size_t kMaxPortionText = 28;

// Brand and trade names as the USDA short descriptions write them, often cut short.
// clang-format off
constexpr std::string_view kBrandWords[] = {
    "ABBOTT", "ALPEN", "AMOS", "AMP", "ANDREA'S", "AQUAFINA", "ARCHWAY", "ARIZONA TEA", "AUSTIN",
    "AZUMAYA", "BALANCE", "BANQUET", "BARBARA DEE", "BARBARA'S", "BEANATURAL", "BEAR NAKED",
    "BEN'S", "BENECOL", "BENS", "BETTY CROCKER", "BIMBO", "BIT-O'-HONEY", "BOLTHOUSE", "BOOST",
    "BREAKSTONE'S", "BREYERS", "BUD LT", "BUDWEISER", "BUITONI", "BULL'S-EYE", "BUTTERFINGER",
    "CALISTOGA", "CAMPBELL'S", "CAMPBELLS", "CANOLA HARVEST", "CAP'N", "CARAMELLO", "CASCADIAN", "CELESTIAL",
    "CHEERIOS", "CHEEZ", "CHEEZ-IT", "CHEX", "CHIPS DELUXE", "CHOBANI", "CINNABON", "CLASSICO",
    "CLIF", "COCA-COLA", "COCOAVIA", "CRISPIX", "CRUNCHMASTER", "CRYSTAL GEYSER", "CYTOSPORT",
    "DANNON", "DASANI", "DEBBI", "DIPPS", "DORA", "DOVE DK", "DOVE MILK", "EGGO", "ENSURE", "EVIAN",
    "FAMILIA", "FARLEY", "FIBER ONE", "FLIPSIDES", "FRANCO-AMERICAN", "FRANKENBERRY", "FRITO'S",
    "FRITOLAY", "FROOT", "FUDGE SHOPPE", "FUDGSICLE", "FUZE", "GAMESA", "GARDENBURGER", "GATORADE",
    "GENER MILLS", "GENERAL MILLS", "GERBER", "GEROLSTEINER", "GIRL SCOUTS", "GLACEAU", "GLUTINO",
    "GOLDFISH", "GOLEAN", "GOOBERS", "GOYA", "GRAPE-NUTS", "GRIPZ", "HAIN", "HEALTH VALLEY",
    "HEALTHY CHOIC", "HEALTHY CHOICE", "HEALTHY REQUEST", "HEATH", "HEINZ", "HERSHEY", "HERSHEY'S",
    "HERSHEYS", "HI-C", "HLTHY RQST", "HORMEL", "HOUSE FOODS", "ICELANDIC", "INCAPARINA",
    "JACKSON'S", "JIMMY DEAN", "KASHI", "KC MASTERPIECE", "KEEBLER", "KELLG'S", "KELLOG'S",
    "KELLOGG", "KELLOGG'S", "KIT KAT", "KIX", "KLONDIKE", "KRAFT", "KRAVE", "KRETSCHMER",
    "KRUSTEAZ", "KUDOS", "LIFEWAY", "LIPTON", "LOMA LINDA", "LUNA BAR", "M AND M", "M&M'S",
    "MA SNACKFO", "MALT-O-MEAL", "MAR SNACFOO", "MAR SNACKFOO", "MARS", "MARSNACKFOO", "MARSSNACK",
    "MARTHA WHITE", "MARY'S", "MEAD JOHNSON", "MEZZETTA", "MILKY WAY", "MINUTE MAID",
    "MIRACLE WHIP", "MISSION", "MOM'S BEST", "MONSTER", "MORI-NU", "MORNINGSTAR", "MORNNGSTR",
    "MOTHER'S,", "MOTTS", "MOUNDS", "MR. GOODBAR", "MURRAY", "MUSCLE MILK", "MUSKETEERS", "NABISCO",
    "NAKED JUC", "NASOYA", "NATREON", "NATUR VALLE", "NATURE VALLEY", "NATURE'S", "NAYA", "NESTEA",
    "NESTLE", "NOODLEO'S", "NUTRAGEOUS", "NUTRI-GRAIN", "OCEAN SPRAY", "OCEAN SPRAYWHITE",
    "OCEAN SPRY", "ODWALLA", "OIKOS", "OLD EL PASO", "OPEN PIT", "OREO", "OSCAR MAYER", "OVALTINE",
    "PACE", "PAM", "PAYDAY", "PEDIALYTE", "PEPPERIDGE", "PEPSI", "PEPSICO", "PERRIER", "PILLSBURY",
    "PLANTERS", "POP TARTS", "POP-TARTS", "POST", "POWER BAR", "POWERADE", "PREGO", "PROGRESSO",
    "PROMISE", "PROPEL", "QKR", "QUAKER", "QUISP", "RAISINETS", "RALSTON", "RAY'S", "RED BULL",
    "REDDI", "REESE'S", "REESESTICKS", "RICURA", "RITZ", "ROCKSTAR", "ROLO", "RUDI'S",
    "SAGE VALLEY", "SANDIES", "SCHAR", "SCHIFF", "SCOOBY-DOO", "SILK", "SKITTLES", "SKOR",
    "SLIM-FAST", "SLIMFAST", "SMART BALANCE", "SMART BEAT", "SMART SOUP", "SMUCKER'S",
    "SNACKWELL'S", "SNAPPLE", "SNICKE", "SNICKER", "SNICKERS", "SOUTH BEACH", "SPAM", "SPLENDA",
    "SPRITE", "STARBURST", "SUN COUNTRY", "SUNCHIPS", "SUNKIST", "SUNSHINE", "SWANSON", "SYMPHONY",
    "TABASCO", "TASTEEOS", "TEXAS PETE", "THOMAS", "TINKYADA", "TLC", "TOASTEDS", "TOBLERONE",
    "TOOTSIE", "TOSTITOS", "TOWN HOUSE", "TRIX", "TWIX", "TWIZZLERS", "UDI'S", "UNCLE BEN'S",
    "UNCLE BENS", "UNCLE SAM", "UNILEV", "UNILEVER", "V8", "VAN'S", "VELVEETA", "VITASOY",
    "WEETABIX", "WENDY'S", "WESTON", "WHATCHAMACALLIT", "WHEATENA", "WHEATIES", "WONDER",
    "WORTHINGTON", "YORK BITES", "YORK PEPPERMINT", "ZESPRI", "ZESTA", "ZEVIA"};
// clang-format on

// Measure words, abbreviated always, and the measure amounts written as fractions.
constexpr std::pair<std::string_view, std::string_view> kMeasureWords[] = {
    {"TABLESPOON", "TBSP"}, {"TABLESPOONS", "TBSP"}, {"TEASPOON", "TSP"},
    {"TEASPOONS", "TSP"},   {"OUNCE", "OZ"},         {"OUNCES", "OZ"}};
constexpr std::pair<std::string_view, std::string_view> kFractions[] = {
    {".5", "1/2"},  {".25", "1/4"},  {".75", "3/4"},  {".33", "1/3"},  {".333", "1/3"},
    {".67", "2/3"}, {".667", "2/3"}, {".666", "2/3"}, {".125", "1/8"}, {".2", "1/5"}};

std::array<double, 5> Scaled(const SourceFood& food, double grams) {
  std::array<double, 5> values{};
  for (size_t k = 0; k < food.per100.size(); ++k)
    values[k] = food.per100[k].value_or(0) * grams / 100;
  return values;
}

bool Fits(const std::array<double, 5>& values) {
  for (size_t k = 0; k < kFoodColumns.size(); ++k)
    if (!ColumnTextFor(values[k], kFoodColumns[k])) return false;
  return true;
}

// Whether the words, a text with a space at either end, hold the phrase as whole words.
bool HoldsPhrase(std::string_view words, std::string_view phrase) {
  for (size_t at = words.find(phrase); at != std::string_view::npos;
       at = words.find(phrase, at + 1))
    if (words[at - 1] == ' ' && words[at + phrase.size()] == ' ') return true;
  return false;
}

}  // namespace

bool NamesBrand(const std::string& upper) {
  std::string words;
  for (char c : upper) words += Contains(",()/;:\"", std::string_view(&c, 1)) ? ' ' : c;
  words = " " + Squeezed(words) + " ";
  const std::string first = Squeezed(upper.substr(0, upper.find(',')));
  for (std::string_view brand : kBrandWords) {
    if (brand.ends_with(",")) {
      if (first == brand.substr(0, brand.size() - 1)) return true;
    } else if (HoldsPhrase(words, brand)) {
      return true;
    }
  }
  return false;
}

// A portion's weight as shown: one decimal under 10 g, whole grams from 10 g (1 OZ, 28G).
// Only the text is rounded; the values are scaled by the exact weight.
std::string GramsText(double grams) {
  char buffer[32];
  if (grams < 10) {
    std::snprintf(buffer, sizeof buffer, "%.1f", std::round(grams * 10) / 10);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(grams));
  }
  std::string text = buffer;
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

// The measure as a person says it: its text up to the first comma or bracket.
std::string MeasureText(std::string_view usda) {
  std::string text = CleanText(usda.substr(0, usda.find_first_of(",(")));
  text = ReplacedWords(text, kMeasureWords);
  const std::string amount = text.substr(0, text.find(' '));
  for (const auto& [decimal, fraction] : kFractions)
    if (amount == decimal) return std::string(fraction) + text.substr(amount.size());
  if (amount.starts_with(".")) return "0" + text;
  return text;
}

bool WeighsOtherThanItSays(std::string_view text, double grams) {
  const size_t space = text.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view unit = text.substr(space + 1);
  const double perUnit = unit == "OZ" ? 28.3495 : unit == "LB" ? 453.592 : 0;
  if (perUnit == 0) return false;
  // The amount as MeasureText writes it: 12, 1.5 or 1/2; a mixed amount (1 1/2 OZ) is not
  // judged.
  const std::string_view amount = text.substr(0, space);
  const size_t slash = amount.find('/');
  const std::optional<double> top = ParseDecimal(amount.substr(0, slash));
  const std::optional<double> under =
      slash == std::string_view::npos ? 1.0 : ParseDecimal(amount.substr(slash + 1));
  if (!top || !under || *under <= 0) return false;
  const double value = *top / *under;
  if (value <= 0) return false;
  const double said = value * perUnit;
  return std::fabs(said - grams) > 0.1 * said;
}

std::string Spelled(std::string_view usda) {
  std::vector<std::string> parts = SplitParts(CleanText(usda));
  if (parts.empty()) return {};
  parts[0] = ReplacedWords(ReplacedWords(parts[0], kSpellingVariants), kNameSpellings);
  const bool beef = parts[0] == "BEEF";
  for (size_t p = 1; p < parts.size(); ++p) {
    parts[p] = ReplacedWords(ReplacedWords(parts[p], kAbbreviations), kSpellingVariants);
    if (beef) parts[p] = ReplacedWords(parts[p], kBeefWords);
  }
  return JoinParts(parts);
}

std::string SearchForm(std::string_view word) {
  return ReplacedWords(ReplacedWords(CleanText(word), kAbbreviations), kSpellingVariants);
}

Description DescriptionFor(std::string_view usda, const std::string& portion) {
  const Shortened text = Shorten(Spelled(usda), kDescriptionLength - 1 - portion.size());
  return {text.text + " " + portion, text.how};
}

std::optional<Food> Convert(const SourceFood& source, PortionRule rule) {
  Food food;
  food.source = &source;
  std::string portion = "(100G)";
  double grams = 100;
  const size_t measures = rule == PortionRule::Household ? source.measures.size() : 0;
  for (size_t m = 0; m < measures; ++m) {
    const Measure& measure = source.measures[m];
    if (!measure.grams || *measure.grams <= 0) continue;
    const std::string text = MeasureText(measure.text);
    if (text.empty() || NamesBrand(text) || WeighsOtherThanItSays(text, *measure.grams)) continue;
    const std::string candidate = "(" + text + ", " + GramsText(*measure.grams) + "G)";
    if (candidate.size() > kMaxPortionText || !Fits(Scaled(source, *measure.grams))) continue;
    portion = candidate;
    grams = *measure.grams;
    food.portionFrom = m == 0 ? PortionFrom::Measure1 : PortionFrom::Measure2;
    break;
  }
  const Description description = DescriptionFor(source.description, portion);
  food.shortening = description.how;
  food.clean = Spelled(source.description);
  food.portion = portion;
  food.description = description.text;
  if (DescriptionProblem(food.description)) return std::nullopt;
  food.values = Scaled(source, grams);
  food.grams = grams;
  WorkedRecord built = FoodRecordFor(food.description, food.values);
  if (built.problem) return std::nullopt;
  food.record = std::move(built.record);
  food.parts = SplitParts(food.clean);
  return food;
}

NutrientRow NutrientRowOf(const Food& food, bool usda) {
  return {DescriptionKey(food.description), usda ? food.source->ndb : std::string(kSourceOff),
          nutrimap::Scaled(food.source->nutrients, food.grams / 100)};
}

std::string TextOf(const Food& food) {
  return food.description.substr(0, food.description.size() - food.portion.size() - 1);
}

bool DescribeWithPartsBack(Food& food, const std::set<size_t>& keep) {
  const std::optional<Shortened> text =
      ShortenWithPartsBack(food.clean, kDescriptionLength - 1 - food.portion.size(), keep);
  if (!text) return false;
  const std::string description = text->text + " " + food.portion;
  if (DescriptionProblem(description)) return false;
  WorkedRecord built = FoodRecordFor(description, food.values);
  if (built.problem) return false;
  food.description = description;
  food.record = std::move(built.record);
  food.shortening = text->how;
  food.partsPutBack = true;
  return true;
}

}  // namespace nutrimap::tables
