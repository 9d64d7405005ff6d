// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/food.h"

#include <algorithm>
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
    {"TABLESPOON", "TBSP"}, {"TABLESPOONS", "TBSP"}, {"TEASPOON", "TSP"}, {"TEASPOONS", "TSP"},
    {"OUNCE", "OZ"},        {"OUNCES", "OZ"},        {"AND", "&"}};
constexpr std::pair<std::string_view, std::string_view> kFractions[] = {
    {".5", "1/2"},  {".25", "1/4"},  {".75", "3/4"},  {".33", "1/3"},  {".333", "1/3"},
    {".67", "2/3"}, {".667", "2/3"}, {".666", "2/3"}, {".125", "1/8"}, {".2", "1/5"}};

// Notes after a measure's comma that tell nothing of what it weighs: USDA's weights are of
// the edible part, and the food's description says already whether it is cooked or skinned.
// "Not packed" is how a cup is filled unless USDA says otherwise.
constexpr std::string_view kMeasureNotes[] = {
    "EXCLUDING REFUSE",      "WITHOUT REFUSE", "COOKED",        "CKD",
    "BONE AND SKIN REMOVED", "BONE REMOVED",   "BONELESS",      "WITH SKIN",
    "WITHOUT SKIN",          "NOT PACKED",     "LOOSELY PACKED"};

// The kinds of measure, in the order a portion is chosen from them.
//  - Served: the first measure that fits where it is a spoon or a weight (1 TBSP of honey,
//    3 OZ of meat or fish): USDA's own serving, which a thing counted does not better;
//  - Counted: a thing a person counts (1 MEDIUM, 1 LARGE, 1 SLICE, 1 PAT, 1/2 BREAST, 1 CAN
//    of a drink), from kMinCounted to kMaxCounted grams (a pistachio, a sprig of cress are
//    eaten by the handful or the cup);
//  - Amount: a cup, a spoon or a weight, in USDA's order (1 CUP CHOPPED, 1 TBSP, 3 OZ);
//  - Poured: FL OZ and the other measures of drinks by the glassful's part or many of it,
//    after a drink's cup (coffee is drunk by the cup, not by the fluid ounce);
//  - Label: a serving or unit, which names no thing (1 NLEA SERVING); what a food yields (an
//    orange's juice, the piece a pound of raw meat gives, a packet prepared) and a part of it
//    (1/2 CHICKEN, SKIN ONLY), which the words left would misname;
//  - Bulk: what a household buys rather than eats (1 BUNCH, 1 HEAD, 1 PACKAGE, 1 LOAF, a can
//    of a solid food) and anything counted of more than kMaxCounted grams.
enum class MeasureKind { Served, Counted, Amount, Poured, Label, Bulk };
constexpr double kMinCounted = 3;
constexpr double kMaxCounted = 400;
constexpr std::string_view kAmountUnits[] = {"CUP", "CUPS",  "TBSP",  "TSP", "OZ",   "LB",
                                             "G",   "GRAMS", "CUBIC", "KG",  "DASH", "PINCH"};
constexpr std::string_view kWeightUnits[] = {"OZ", "LB", "G", "GRAMS", "KG"};
constexpr std::string_view kServedUnits[] = {"TBSP", "TSP", "OZ", "LB"};
constexpr std::string_view kPouredUnits[] = {"FL",    "FLUID", "QUART", "QT",    "PINT",
                                             "LITER", "LITRE", "ML",    "GALLON"};
constexpr std::string_view kLabelUnits[] = {"SERVING", "SERVINGS", "NLEA",      "PORTION",
                                            "UNIT",    "ITEM",     "INDIVIDUAL"};
constexpr std::string_view kBulkUnits[] = {"PACKAGE", "PKG",    "JAR",   "BOX",   "BAG",   "BUNCH",
                                           "HEAD",    "LOAF",   "PIE",   "CAKE",  "BLOCK", "BIRD",
                                           "RACK",    "RECIPE", "BATCH", "WHOLE", "STICK"};
// Sizes of one thing, and the words that name the food itself rather than a piece of it.
constexpr std::string_view kSizeWords[] = {"EXTRA", "VERY",  "SMALL", "MEDIUM",
                                           "LARGE", "JUMBO", "THIN",  "THICK"};
constexpr std::string_view kWholeWords[] = {"WHOLE", "WHL", "FRUIT"};

MeasureKind KindOf(std::string_view usda, const std::vector<std::string>& words, double grams) {
  if (words.size() < 2) return MeasureKind::Label;
  const std::string& unit = words[1];
  // Every word of it, bracketed ones too: (YIELD FROM 1 LB RAW MEAT).
  std::string text = CleanText(usda);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '(' || c == ')'; }, ' ');
  const std::vector<std::string> all = WordsOf(ReplacedWords(text, kMeasureWords));
  const auto says = [&all](std::string_view word) {
    return std::find(all.begin(), all.end(), word) != all.end();
  };
  if (says("YIELD") || says("YIELDS") || says("ONLY") || IsIn(unit, kLabelUnits))
    return MeasureKind::Label;
  // A packet or can "prepared" is what it makes, not what is counted.
  const bool made = says("PREPARED") || says("PREP") || says("RECONSTITUTED");
  if (IsIn(unit, kPouredUnits)) return MeasureKind::Poured;
  if (IsIn(unit, kAmountUnits)) return MeasureKind::Amount;
  // A can or bottle of a drink (USDA says its fluid ounces) is drunk whole; of beans, not.
  const bool container = unit == "CAN" || unit == "BOTTLE";
  if (IsIn(unit, kBulkUnits) || grams > kMaxCounted || (container && !says("FL")))
    return MeasureKind::Bulk;
  return grams < kMinCounted || made ? MeasureKind::Label : MeasureKind::Counted;
}

// A measure that can be a portion, with what the choice looks at.
struct Candidate {
  Portion portion;
  MeasureKind kind;
  bool sized = false;   // says a size: 1 MEDIUM, 1 SLICE LARGE
  bool medium = false;  // says MEDIUM
  std::string thing;    // what is counted, its sizes left out; "" for the food itself
  std::string unit;     // the word after the amount
};

// What a counted measure counts, its sizes left out; "" where it is the food itself: 1 LARGE
// egg, 1 FRUIT of an orange, 1 POTATO MEDIUM of POTATOES.
std::string ThingCounted(const std::vector<std::string>& words, std::string_view name) {
  std::vector<std::string> thing;
  for (size_t w = 1; w < words.size(); ++w)
    if (!IsIn(words[w], kSizeWords) && !IsIn(words[w], kWholeWords)) thing.push_back(words[w]);
  if (thing.empty() || name.starts_with(thing[0])) return {};
  return JoinWords(thing, 0, thing.size());
}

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

// The part with the phrases of kPhraseSpellings written one way; a phrase counts where it
// stands as whole words (TPLN(CHPS) too).
std::string WithPhrasesSpelled(std::string part) {
  const auto wordEdge = [&part](size_t at) {
    return at >= part.size() || !(IsDigit(part[at]) || (part[at] >= 'A' && part[at] <= 'Z'));
  };
  for (const auto& [phrase, spelled] : kPhraseSpellings)
    for (size_t at = part.find(phrase); at != std::string::npos; at = part.find(phrase, at + 1))
      if ((at == 0 || wordEdge(at - 1)) && wordEdge(at + phrase.size()))
        part.replace(at, phrase.size(), spelled);
  return part;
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

// The measure as a person says it: its words outside brackets and its restatements, the notes that
// tell nothing of its weight left out (kMeasureNotes), of two forms USDA weighed alike the first
// (CHOPPED OR DICED), the rest kept, since a cup chopped weighs other than a cup mashed.
std::string MeasureText(std::string_view usda) {
  std::string plain;
  int depth = 0;
  for (char c : usda) {
    depth += c == '(';
    if (depth == 0) plain += c;
    depth -= c == ')' && depth > 0;
  }
  std::vector<std::string> words;
  for (std::string& part : SplitParts(CleanText(plain))) {
    // A later part in figures says the measure again another way (1 SMALL, 2-3/4 IN DIA;
    // 2 LINKS, 1 NLEA SERVING), as a bracketed aside does.
    if (!words.empty() && (IsDigit(part[0]) || part[0] == '.')) continue;
    part = " " + part + " ";
    for (std::string_view note : kMeasureNotes)
      for (size_t at = part.find(" " + std::string(note) + " "); at != std::string::npos;
           at = part.find(" " + std::string(note) + " "))
        part.erase(at, note.size() + 1);
    std::vector<std::string> partWords = WordsOf(ReplacedWords(part, kMeasureWords));
    // "1 CAN OR BOTTLE", "CHOPPED OR DICED", "1 TSP, OR 1 PACKET": either is the measure.
    const auto either = std::find(partWords.begin(), partWords.end(), "OR");
    if (either != partWords.end() && either + 1 != partWords.end())
      partWords.erase(either, partWords.end());
    // So does a figure later in a part: 1 JIGGER 1.5 FL OZ, 1 SERVING 1 CUBE.
    const auto figure = std::find_if(partWords.begin() + (words.empty() ? 1 : 0), partWords.end(),
                                     [](const std::string& w) { return IsDigit(w[0]); });
    partWords.erase(figure, partWords.end());
    words.insert(words.end(), partWords.begin(), partWords.end());
  }
  if (words.empty()) return {};
  // A weight weighs the same whatever USDA says of the food in it (3 OZ, GRILLED PATTIES).
  if (words.size() > 2 && IsIn(words[1], kWeightUnits)) words.resize(2);
  // The words after the unit as every description after its name writes them (1 CUP CHOPD),
  // but its sizes in full (1 SLICE LARGE).
  for (size_t w = 2; w < words.size(); ++w)
    if (!IsIn(words[w], kSizeWords)) words[w] = ReplacedWords(words[w], kAbbreviations);
  for (const auto& [decimal, fraction] : kFractions)
    if (words[0] == decimal) words[0] = fraction;
  if (words[0].starts_with(".")) words[0] = "0" + words[0];
  return JoinWords(words, 0, words.size());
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
    parts[p] = WithPhrasesSpelled(parts[p]);
  }
  for (size_t p = 1; p + 1 < parts.size(); ++p)
    if (parts[p] == "LN" && parts[p + 1].starts_with("TOP LOIN")) parts[p] = "LOIN";
  return JoinParts(parts);
}

std::string SearchForm(std::string_view word) {
  return ReplacedWords(ReplacedWords(CleanText(word), kAbbreviations), kSpellingVariants);
}

Description DescriptionFor(std::string_view usda, const std::string& portion) {
  const Shortened text = Shorten(Spelled(usda), kDescriptionLength - 1 - portion.size());
  return {text.text + " " + portion, text.how};
}

std::optional<Portion> ChoosePortion(std::string_view name, const std::vector<Measure>& measures,
                                     const std::function<bool(double grams)>& fits) {
  std::vector<Candidate> candidates;
  for (size_t m = 0; m < measures.size(); ++m) {
    const Measure& measure = measures[m];
    if (!measure.grams || *measure.grams <= 0) continue;
    std::vector<std::string> words = WordsOf(MeasureText(measure.text));
    if (words.empty()) continue;
    const MeasureKind kind = KindOf(measure.text, words, *measure.grams);
    const bool sized = std::any_of(words.begin() + 1, words.end(),
                                   [](const std::string& w) { return IsIn(w, kSizeWords); });
    // 1 MEDIUM WHOLE tomato is a medium tomato.
    if (kind == MeasureKind::Counted && sized)
      std::erase_if(words, [](const std::string& w) { return IsIn(w, kWholeWords); });
    const std::string text = JoinWords(words, 0, words.size());
    if (NamesBrand(text)) continue;
    if (WeighsOtherThanItSays(JoinWords(words, 0, std::min<size_t>(2, words.size())),
                              *measure.grams))
      continue;
    const std::string portion = "(" + text + ", " + GramsText(*measure.grams) + "G)";
    if (portion.size() > kMaxPortionText || !fits(*measure.grams)) continue;
    candidates.push_back({{portion, *measure.grams, m},
                          kind,
                          sized,
                          std::find(words.begin(), words.end(), "MEDIUM") != words.end(),
                          ThingCounted(words, name),
                          words.size() > 1 ? words[1] : ""});
  }
  if (candidates.empty()) return std::nullopt;
  if (candidates[0].kind == MeasureKind::Amount && IsIn(candidates[0].unit, kServedUnits))
    candidates[0].kind = MeasureKind::Served;
  const auto best =
      std::min_element(candidates.begin(), candidates.end(),
                       [](const Candidate& a, const Candidate& b) { return a.kind < b.kind; });
  if (best->kind != MeasureKind::Counted) return best->portion;

  // Of the things counted, the food itself where it is weighed whole, else the first thing
  // USDA weighs; of that thing, the measure that names no size, else the middle size by
  // weight: a medium banana, a large egg (USDA weighs eggs from small to jumbo).
  std::string thing = best->thing;
  for (const Candidate& c : candidates)
    if (c.kind == MeasureKind::Counted && c.thing.empty()) thing.clear();
  std::vector<const Candidate*> sizes;
  for (const Candidate& c : candidates) {
    if (c.kind != MeasureKind::Counted || c.thing != thing) continue;
    if (!c.sized) return c.portion;
    sizes.push_back(&c);
  }
  std::stable_sort(sizes.begin(), sizes.end(), [](const Candidate* a, const Candidate* b) {
    return a->portion.grams < b->portion.grams;
  });
  // Of two middle sizes, the one USDA calls medium (apples from extra small to large).
  const size_t middle = sizes.size() / 2;
  if (sizes.size() % 2 == 0 && sizes[middle - 1]->medium) return sizes[middle - 1]->portion;
  return sizes[middle]->portion;
}

std::optional<Food> Convert(const SourceFood& source, PortionRule rule) {
  Food food;
  food.source = &source;
  std::string portion = "(100G)";
  double grams = 100;
  const std::string name = ReplacedWords(
      ReplacedWords(CleanText(source.description.substr(0, source.description.find(','))),
                    kSpellingVariants),
      kNameSpellings);
  const std::optional<Portion> household =
      rule == PortionRule::Household
          ? ChoosePortion(name, source.measures,
                          [&source](double g) { return Fits(Scaled(source, g)); })
          : std::nullopt;
  if (household) {
    portion = household->text;
    grams = household->grams;
    food.portionFrom = household->measure == 0 ? PortionFrom::Measure1 : PortionFrom::Measure2;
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
