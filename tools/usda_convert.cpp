// usda-convert: builds the bundled food database NUTRDB from data/usda_sr28_subset.tsv, the
// fields of USDA SR28 that tools/extract_usda_subset.py takes out of full.json.
//
//   usda-convert SUBSET.tsv OUTPUT [--list] [--listing LISTING]
//
// It prints a report of what it kept and left out (with --list also every food kept, with
// its NDB number, every description it shortened and every food that lost its description
// to another) and writes OUTPUT in one step through the record building of nutrimap-mkdb.
// With --listing it also writes LISTING, the foods of OUTPUT as text, one record a line in
// the file's order (data/bundled_foods.txt, checked in so that a change shows as a diff).
//
// Which foods, at most 2,400:
//  1. Left out by group, the first two digits of the NDB number: 03 baby foods, 21 fast
//     foods, 22 meals and entrees, 35 American Indian / Alaska Native foods, 36 restaurant
//     foods, and 32 and 33, the numbers later releases gave to more boxed and frozen meals
//     and to infant formulas. Left out by name, in any group: a description starting
//     BABYFOOD or INF FORMULA; one holding RESTAURANT, FAST FOOD or FAST-FOOD; one holding
//     USDA COMMODITY or USDA CMDTY (made for food programmes, not sold); one naming a brand,
//     that is holding a word or phrase of kBrandWords, matched whole with punctuation read
//     as spaces (an entry ending in a comma counts only as the whole first comma part, so
//     MOTHER'S, CHOC CHIP COOKIES goes and MOTHER'S LOAF, PORK stays).
//  2. The rest make a tree: the group (23, 27 and 28 count with 13, 06 and 18, which they
//     extend), then the comma parts of the description in order (BREAD, WHOLE-WHEAT, COMM.
//     PREPARED). Every node lists its foods: first one whose description ends there, then
//     its branches merged so that the k-th food of a branch of n foods comes at
//     1 + (k - 1) / sqrt(n). So each branch gets its first food in the first round, and a
//     branch with many foods (USDA describes everyday foods in many variants) gets more
//     later, but not in proportion. Ties go, among groups and among the names of a group,
//     to the bigger branch; deeper, among the kinds and preparations of one food, to the
//     branch holding the lowest NDB number (USDA's own order, which lists the plain forms
//     first); then to the lower NDB number.
//  3. The foods of kStaples come first, then the others in the root's order; the first 2,400
//     are kept. At the top step 2 gives each group places roughly in proportion to the
//     square root of its size: BREAD, WHOLE-WHEAT and APPLES, RAW long before the twentieth
//     cut of beef.
//
// What a record holds:
//  - A portion is the first household measure with a weight whose values fit the columns
//    (kcal at most 999 and every gram value at most 9999 once rounded) and whose text names
//    no brand and keeps the portion within 28 characters, else the second, else 100 g. The
//    measure's text is taken up to its first comma or bracket, TABLESPOON and TEASPOON
//    become TBSP and TSP, .5 becomes 1/2 (and the like); its weight is shown rounded (one
//    decimal under 10 g, whole grams from 10 g).
//  - Every value is the value per 100 g times the portion's exact grams / 100, rounded by
//    ColumnTextFor (kcal whole; grams two decimals under 10, one under 100, whole from 100).
//    A missing value is stored as 0 and counted in the report.
//  - The description is the USDA text upper-cased and limited to what a user can type (an
//    inch mark after a number becomes IN, > OVER, < UNDER, accented capitals their plain
//    letter, anything else a space), comma parts squeezed to "A, B", then a space and the
//    portion: BREAD, WHOLE-WHEAT, COMM. PREPARED (1 SLICE, 32G).
//  - Where that is longer than 56 characters, the text before the portion is shortened one
//    step at a time until it fits. The food's name (the first comma part, but a bracketed
//    aside) stays whole for searching; how the food is prepared (a part that begins with a
//    word of kCookingWords or kPreparationWords: RAW, CKD, FRD, BTTR, CND, DRND, W/ SALT)
//    and the last part go last. In order:
//    1. the words of kAbbreviations are abbreviated in every comma part but the first;
//    2. what tells neither the food nor its values goes: notes on added vitamins and
//       minerals (a part, or its end from a W/ or WO/, of kNoteWords only: W/ ADDED VIT A &
//       VIT D), a part's end from PER or INCL (PER 8 OZ), kHedgeWords, a CKD or HTD part
//       before a cooking word (CKD, RSTD), then bracketed asides, the last first;
//    3. middle words, from the end back. A part is a list of word groups, each begun by a
//       word of kGroupWords (MEAT & SKN & GIBLETS & NECK); lists of three or more keep two.
//       Then go the parts after the third that neither prepare nor name values (fat, sugar,
//       calories: kValueWords, or a word with %), the later groups of the other parts (not
//       the second of an & pair: MEAT & SKN never reads MEAT; not one naming values), parts
//       telling only the salt (W/ SALT), preparation parts after the second but the last,
//       the third part, parts naming values but one, a last preparation part's words after
//       its first, a last part naming neither, the second part, the rest before the last;
//    4. last, the preparation parts but the last, the last part's groups and words from
//       its end, and the name's words.
//    No step leaves a joining word (kJoiningWords), a fragment of kLeadingWords (VIT, NO)
//    or an open bracket at the end of a part. The portion is never cut.
//  - When two foods end with the same description, the better ranked (fewer comma parts, a
//    shorter USDA description, the lower NDB number) keeps it; the other is left out.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "food/food_import.h"
#include "food/food_record.h"
#include "platform/file_replacement.h"
#include "ui/cp437.h"

namespace nutrimap {
namespace {

constexpr size_t kMaxFoods = 2400;
constexpr size_t kMaxPortionText = 28;

constexpr std::string_view kLeftOutGroups[] = {"03", "21", "22", "32", "33", "35", "36"};

// Groups whose later NDB numbers extend an older group.
constexpr std::pair<std::string_view, std::string_view> kGroupExtends[] = {
    {"23", "13"}, {"27", "06"}, {"28", "18"}};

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

// Staples a diet is built from, kept whatever their rank (if not left out by step 1): the
// everyday form of milk, bread, rice, the common fruits and vegetables, meats, drinks.
constexpr std::string_view kStaples[] = {
    "01001", "01009", "01012", "01017", "01026", "01056", "01077", "01079", "01082", "01085",
    "01116", "01117", "01123", "01129", "04025", "04053", "04582", "04610", "05006", "05062",
    "05064", "05220", "08120", "08121", "09003", "09040", "09050", "09132", "09150", "09200",
    "09206", "09236", "09252", "09316", "09326", "10023", "10123", "10862", "11052", "11090",
    "11091", "11124", "11167", "11205", "11215", "11251", "11252", "11260", "11282", "11304",
    "11333", "11352", "11457", "11477", "11507", "11529", "11674", "12061", "12155", "14003",
    "14096", "14106", "14148", "14209", "14355", "14555", "15076", "15121", "15236", "15270",
    "16015", "16057", "16070", "16090", "16098", "16426", "18064", "18069", "18075", "19296",
    "19335", "19411", "20037", "20044", "20045", "20081", "20121", "23567", "23568"};

// Shortening words, in every comma part but the first: USDA's own abbreviations, most of
// which its texts already use.
constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {
    {"AND", "&"},
    {"WITH", "W/"},
    {"WITHOUT", "WO/"},
    {"APPROXIMATELY", "APPROX"},
    {"ASPARTAME", "ASPRT"},
    {"BAKED", "BKD"},
    {"BATTER", "BTTR"},
    {"BEEF", "BF"},
    {"BEVERAGE", "BEV"},
    {"BEVERAGES", "BEV"},
    {"BOILED", "BLD"},
    {"BONELESS", "BNLESS"},
    {"BOTTLED", "BTLD"},
    {"BOTTOM", "BTTM"},
    {"BRAISED", "BRSD"},
    {"BREAKFAST", "BRKFST"},
    {"BREAST", "BRST"},
    {"BROILED", "BRLD"},
    {"BROILER", "BRLR"},
    {"BROILERS", "BRLRS"},
    {"BUTTERMILK", "BTTRMLK"},
    {"BY-PRODUCTS", "BY-PROD"},
    {"CALCIUM", "CA"},
    {"CALORIE", "CAL"},
    {"CANNED", "CND"},
    {"CHEESE", "CHS"},
    {"CHICKEN", "CHICK"},
    {"CHOCOLATE", "CHOC"},
    {"CHOICE", "CHOIC"},
    {"CHOPPED", "CHOPD"},
    {"CINNAMON", "CINN"},
    {"COATED", "COATD"},
    {"COCONUT", "COCNT"},
    {"COMMERCIAL", "COMM"},
    {"COMMERCIALLY", "COMMLY"},
    {"COMPOSITE", "COMP"},
    {"CONCENTRATE", "CONC"},
    {"CONDENSED", "COND"},
    {"COOKED", "CKD"},
    {"CREAM", "CRM"},
    {"DARK", "DK"},
    {"DECAFFEINATED", "DECAF"},
    {"DEHYDRATED", "DEHYD"},
    {"DOMESTIC", "DOM"},
    {"DRAINED", "DRND"},
    {"DRESSING", "DRSNG"},
    {"DRINK", "DRK"},
    {"DRUMSTICK", "DRUMSTK"},
    {"ENRICHED", "ENR"},
    {"EXTRA", "EX"},
    {"FLAVOR", "FLAV"},
    {"FLAVORED", "FLAV"},
    {"FORTIFIED", "FORT"},
    {"FRESH", "FRSH"},
    {"FRIED", "FRD"},
    {"FROSTED", "FRSTD"},
    {"FROSTING", "FRSTNG"},
    {"FROZEN", "FRZ"},
    {"FRYER", "FRYR"},
    {"FRYERS", "FRYRS"},
    {"GRADES", "GRDS"},
    {"GRAMS", "G"},
    {"GREEN", "GRN"},
    {"GRILLED", "GRLD"},
    {"HEATED", "HTD"},
    {"HOME-PREPARED", "HOME-PREP"},
    {"HYDROGENATED", "HYDR"},
    {"IMMATURE", "IMMAT"},
    {"IMPORTED", "IMP"},
    {"INCLUDES", "INCL"},
    {"INCLUDING", "INCL"},
    {"INSTANT", "INST"},
    {"JUICE", "JUC"},
    {"LARGE", "LRG"},
    {"LEAN", "LN"},
    {"LIGHT", "LT"},
    {"LIQUID", "LIQ"},
    {"LOW", "LO"},
    {"MECHANICALLY", "MECH"},
    {"MEDIUM", "MED"},
    {"MINERALS", "MIN"},
    {"MIXED", "MXD"},
    {"NATURAL", "NAT"},
    {"NUTRIENTS", "NUTR"},
    {"ORIGINAL", "ORIG"},
    {"PARTIALLY", "PART"},
    {"PEANUT", "PNUT"},
    {"PAN-BROILED", "PAN-BROIL"},
    {"PEANUTS", "PNUTS"},
    {"PLAIN", "PLN"},
    {"POWDER", "PDR"},
    {"PREPARED", "PREP"},
    {"PREPARED-FROM-RECIPE", "PREP FROM RECIPE"},
    {"PROCESS", "PROC"},
    {"PROCESSED", "PROC"},
    {"PRODUCT", "PROD"},
    {"PRODUCTS", "PROD"},
    {"PROTEIN", "PROT"},
    {"READY-TO-DRINK", "RTD"},
    {"READY-TO-EAT", "RTE"},
    {"READY-TO-SERVE", "RTS"},
    {"REDUCED", "RED"},
    {"REFRIGERATED", "REFR"},
    {"REGULAR", "REG"},
    {"RETAIL", "RTL"},
    {"ROAST", "RST"},
    {"ROASTED", "RSTD"},
    {"ROUND", "RND"},
    {"SANDWICH", "SNDWCH"},
    {"SAUCE", "SAU"},
    {"SELECT", "SEL"},
    {"SEPARATED", "SEP"},
    {"SHOULDER", "SHLDR"},
    {"SHREDDED", "SHRD"},
    {"SIMMERED", "SIMMRD"},
    {"SKIN", "SKN"},
    {"SMALL", "SML"},
    {"SODIUM", "NA"},
    {"SOLIDS", "SOL"},
    {"SOLUTION", "SOLN"},
    {"SOYBEAN", "SOYBN"},
    {"SPECIES", "SP"},
    {"SPREAD", "SPRD"},
    {"STEAK", "STK"},
    {"STEAMED", "STMD"},
    {"STEWED", "STWD"},
    {"SUBSTITUTE", "SUB"},
    {"SUBSTITUTES", "SUB"},
    {"SWEETENED", "SWTND"},
    {"SWEETENER", "SWTNR"},
    {"SWEETENERS", "SWTNR"},
    {"TOASTED", "TSTD"},
    {"UNENRICHED", "UNENR"},
    {"UNPREPARED", "UNPREP"},
    {"UNSPECIFIED", "UNSPEC"},
    {"UNSWEETENED", "UNSWTND"},
    {"VARIETIES", "VAR"},
    {"VARIETY", "VAR"},
    {"VEGETABLE", "VEG"},
    {"VEGETABLES", "VEG"},
    {"VITAMIN", "VIT"},
    {"VITAMINS", "VIT"},
    {"VOLUME", "VOL"},
    {"WATER", "H2O"},
    {"WHOLE", "WHL"},
    {"YELLOW", "YEL"},
};

// Words that join others: they bind to the words after them, and none ends a description.
constexpr std::string_view kJoiningWords[] = {"&",    "AND",     "OR",   "AND/OR", "W/", "WO/",
                                              "WITH", "WITHOUT", "OF",   "IN",     "TO", "FOR",
                                              "FROM", "XCPT",    "INCL", "-",      "--"};

// Joining words that begin a word group of a part, which a shortening may drop as a whole:
// MEAT & SKN & GIBLETS & NECK holds four, BRLR OR FRYR two, CRM OF WHEAT one.
constexpr std::string_view kGroupWords[] = {"&",   "AND",  "OR",      "AND/OR", "W/",
                                            "WO/", "WITH", "WITHOUT", "-",      "--"};

// Words that cannot end a description either, standing for what they lead to.
constexpr std::string_view kLeadingWords[] = {"MADE", "MAD",  "MDE",  "NOT",  "NO",  "BY",
                                              "PER",  "THAN", "VIT",  "ALL",  "THE", "LO",
                                              "LOW",  "HI",   "LESS", "MORE", "EX",  "APPROX"};

// The words of a note on added vitamins and minerals, which change none of the values a
// record holds: WITH ADDED VIT A AND VITAMIN D, FORT WITH VIT D, VITAMIN D FORT.
constexpr std::string_view kNoteWords[] = {
    "W/", "WO/", "&",  "ADDED", "ADD",  "VIT", "A",  "A/",   "B12", "C",    "D",       "D2",   "D3",
    "E",  "K",   "CA", "P",     "FORT", "NOT", "HI", "NUTR", "MIN", "IRON", "THIAMIN", "OTHER"};

// Words that say only how sure USDA is.
constexpr std::string_view kHedgeWords[] = {"APPROX"};

// Words of how a food is cooked (a CKD or HTD before them says nothing more) and of how it
// is otherwise prepared or kept. A comma part that begins with one, past joining words,
// tells how the food is prepared.
constexpr std::string_view kCookingWords[] = {
    "BLD",         "BRLD",      "BRSD",        "RSTD",       "GRLD",       "GRILLD",
    "GRILD",       "GRLLED",    "GRILL",       "GRL",        "BKD",        "STMD",
    "STWD",        "SIMMRD",    "FRD",         "BTTR",       "FLR",        "BREADED",
    "MICROWAVED",  "PAN-FRIED", "PAN-BROILED", "PAN-BROIL",  "PAN-BRL",    "PN-BRLD",
    "PAN-BROWNED", "FAST",      "DRY",         "MOIST",      "HEAT",       "SOAKED",
    "POACHED",     "BROWNED",   "SMOKED",      "STIR-FRIED", "DEEP-FRIED", "SCRAMBLED"};
constexpr std::string_view kPreparationWords[] = {
    "RAW",   "RW",    "CKD",     "CND",    "DRND",   "SALT",  "SALTED", "UNSALTED",
    "SOL",   "LIQ",   "LIQUIDS", "FRZ",    "UNPREP", "PREP",  "DEHYD",  "DRIED",
    "TSTD",  "RTS",   "RTE",     "RTD",    "H2O",    "UNDIL", "DIL",    "HTD",
    "UNHTD", "CURED", "OIL",     "PACKED", "INST",   "MIX",   "PRE",    "REHYDRATED"};

// Words that say how much fat, sugar or energy a food has, which sets its values apart from
// its kin's: a comma part holding one, a word with % (2% MILKFAT, 85% LN) or FAT or SUGAR
// next to a word of kFatMeasureWords (RED FAT, FAT FREE, NO SUGAR ADDED) is kept longer.
constexpr std::string_view kValueWords[] = {
    "LOFAT",      "LOWFAT", "NONFAT", "FAT-FREE", "FATFREE",     "FTFREE",
    "SUGAR-FREE", "CAL",    "LO-CAL", "LOW-CAL",  "LOW-CALORIE", "LOCAL",
    "DIET",       "SKIM",   "SWTNR",  "ASPRT",    "SACCHARIN",   "SUCRALOSE"};
constexpr std::string_view kFatMeasureWords[] = {"RED",    "LO",   "LOW", "LOWER",
                                                 "HIGHER", "FREE", "NO"};

// Words of a part saying only how the food is salted, which changes no value a record holds.
constexpr std::string_view kSaltWords[] = {"W/",    "WO/", "SALT", "SALTED", "UNSALTED",
                                           "ADDED", "NO",  "NOT",  "IN",     "PROC"};

// Measure words, abbreviated always, and the measure amounts written as fractions.
constexpr std::pair<std::string_view, std::string_view> kMeasureWords[] = {
    {"TABLESPOON", "TBSP"}, {"TABLESPOONS", "TBSP"}, {"TEASPOON", "TSP"},
    {"TEASPOONS", "TSP"},   {"OUNCE", "OZ"},         {"OUNCES", "OZ"}};
constexpr std::pair<std::string_view, std::string_view> kFractions[] = {
    {".5", "1/2"},  {".25", "1/4"},  {".75", "3/4"},  {".33", "1/3"},  {".333", "1/3"},
    {".67", "2/3"}, {".667", "2/3"}, {".666", "2/3"}, {".125", "1/8"}, {".2", "1/5"}};

struct Measure {
  std::optional<double> grams;
  std::string text;
};

struct SourceFood {
  std::string ndb;
  std::string description;
  std::array<std::optional<double>, 5> per100;  // in the order of kFoodColumns
  std::array<Measure, 2> measures;
};

enum class Shortening { None, Abbreviated, NotesDropped, WordsDropped, Cut };
enum class PortionFrom { Measure1, Measure2, Hundred };

struct Food {
  const SourceFood* source = nullptr;
  std::string group;
  std::vector<std::string> parts;  // the USDA description's comma parts, cleaned
  std::string description;
  std::string record;
  PortionFrom portion = PortionFrom::Hundred;
  Shortening shortening = Shortening::None;
};

struct SubsetError {
  std::string message;
};

// ---- reading the subset ----

constexpr std::string_view kHeader =
    "ndb\tdescription\tkcal\tprotein_g\tfat_g\tcarbohydrate_g\tfibre_g\tmeasure1_g\tmeasure1\t"
    "measure2_g\tmeasure2";

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

std::optional<double> NumberField(const std::string& text, int line) {
  if (text.empty()) return std::nullopt;
  const auto value = ParseDecimal(text);
  if (!value)
    throw SubsetError{"line " + std::to_string(line) + ": \"" + text + "\" is not a number"};
  return value;
}

std::vector<SourceFood> ReadSubset(std::string_view text) {
  std::vector<SourceFood> foods;
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (line == 1) {
      if (row != kHeader) throw SubsetError{"line 1: not the header of the USDA subset"};
      continue;
    }
    if (row.empty()) continue;
    const std::vector<std::string> f = SplitTabs(row);
    if (f.size() != 11)
      throw SubsetError{"line " + std::to_string(line) + ": " + std::to_string(f.size()) +
                        " fields where 11 are expected"};
    if (f[0].size() < 2 || f[1].empty())
      throw SubsetError{"line " + std::to_string(line) + ": no NDB number or description"};
    SourceFood food;
    food.ndb = f[0];
    food.description = f[1];
    // The subset's order is kcal, protein, fat, carbohydrate, fibre; the record's is kcal,
    // fibre, carbohydrate, fat, protein.
    food.per100 = {NumberField(f[2], line), NumberField(f[6], line), NumberField(f[5], line),
                   NumberField(f[4], line), NumberField(f[3], line)};
    food.measures[0] = {NumberField(f[7], line), f[8]};
    food.measures[1] = {NumberField(f[9], line), f[10]};
    foods.push_back(std::move(food));
  }
  return foods;
}

// ---- text ----

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z');
}

bool Contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

// Runs of spaces made one, none at either end.
std::string Squeezed(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The comma parts of a text; a comma inside brackets does not split.
std::vector<std::string> SplitParts(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      part = Squeezed(part);
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  part = Squeezed(part);
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

std::optional<char> PlainLetter(uint8_t code) {
  switch (code) {
    case 128:
      return 'C';
    case 142:
    case 143:
      return 'A';
    case 144:
      return 'E';
    case 153:
      return 'O';
    case 154:
      return 'U';
    case 165:
      return 'N';
    default:
      return std::nullopt;
  }
}

// The USDA text in capitals and typable characters only, its comma parts squeezed.
std::string CleanText(std::string_view utf8) {
  const std::string upper = UpperCase437(Utf8ToCp437(utf8));
  std::string out;
  for (size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c == '"') {
      // An inch mark: 1/8" FAT.
      if (!out.empty() && IsDigit(out.back())) {
        out += "IN";
        if (i + 1 < upper.size() && IsLetterOrDigit(upper[i + 1])) out += ' ';
      } else {
        out += ' ';
      }
    } else if (c == '>') {
      out += " OVER ";
    } else if (c == '<') {
      out += " UNDER ";
    } else if (const auto plain = PlainLetter(static_cast<uint8_t>(c))) {
      out += *plain;
    } else if (IsTypableText(std::string_view(&c, 1))) {
      out += c;
    } else {
      out += ' ';
    }
  }
  return JoinParts(SplitParts(out));
}

template <size_t N>
std::string ReplacedWords(std::string_view text,
                          const std::pair<std::string_view, std::string_view> (&table)[N]) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    std::string_view word = text.substr(start, space - start);
    for (const auto& [longForm, shortForm] : table)
      if (word == longForm) word = shortForm;
    if (!out.empty()) out += ' ';
    out += word;
    start = space + 1;
  }
  return out;
}

bool NamesBrand(const std::string& upper) {
  std::string words;
  for (char c : upper) words += Contains(",()/;:\"", std::string_view(&c, 1)) ? ' ' : c;
  words = " " + Squeezed(words) + " ";
  const std::string first = Squeezed(upper.substr(0, upper.find(',')));
  for (std::string_view brand : kBrandWords) {
    if (brand.ends_with(",")) {
      if (first == brand.substr(0, brand.size() - 1)) return true;
    } else if (Contains(words, " " + std::string(brand) + " ")) {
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

template <size_t N>
bool IsIn(std::string_view word, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    if (space > start) words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

std::string JoinWords(const std::vector<std::string>& words, size_t begin, size_t end) {
  std::string out;
  for (size_t w = begin; w < end; ++w) {
    if (!out.empty()) out += ' ';
    out += words[w];
  }
  return out;
}

// The words of a comma part outside its brackets.
std::vector<std::string> PlainWordsOf(std::string_view part) {
  std::string plain;
  int depth = 0;
  for (char c : part) {
    if (c == '(') ++depth;
    if (depth == 0) plain += c;
    if (c == ')' && depth > 0) --depth;
  }
  return WordsOf(plain);
}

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
    while (!part.empty() && (part.back() == ' ' || part.back() == ',')) part.pop_back();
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

struct Shortened {
  std::string text;
  Shortening how = Shortening::None;
};

// Shortens the text, one step at a time, until it fits the budget; see the top of the file.
Shortened Shorten(const std::string& clean, size_t budget) {
  if (clean.size() <= budget) return {clean, Shortening::None};
  std::vector<std::string> parts = SplitParts(clean);
  for (size_t p = 1; p < parts.size(); ++p) parts[p] = ReplacedWords(parts[p], kAbbreviations);
  const auto fits = [&] { return JoinParts(parts).size() <= budget; };
  const auto erase = [&](size_t p) { parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(p)); };
  if (fits()) return {JoinParts(parts), Shortening::Abbreviated};

  // What tells nothing about the values: notes, hedges, a CKD before the way it was cooked,
  // and bracketed asides.
  for (size_t p = parts.size(); p-- > 1 && !fits();) {
    const std::vector<std::string> words = WordsOf(parts[p]);
    const size_t note = NoteStart(words);
    if (note == std::string::npos) continue;
    parts[p] = WithoutDanglingEnd(JoinWords(words, 0, note));
    if (parts[p].empty()) erase(p);
  }
  for (size_t p = parts.size(); p-- > 1 && !fits();) {
    std::vector<std::string> words = WordsOf(parts[p]);
    std::erase_if(words, [](const std::string& word) { return IsIn(word, kHedgeWords); });
    parts[p] = JoinWords(words, 0, words.size());
    if (parts[p].empty()) erase(p);
  }
  for (size_t p = parts.size() - 1; p-- > 1 && !fits();) {
    const std::vector<std::string> next = WordsOf(parts[p + 1]);
    if ((parts[p] == "CKD" || parts[p] == "HTD") && !next.empty() &&
        IsIn(next.front(), kCookingWords))
      erase(p);
  }
  for (size_t p = parts.size(); p-- > 0 && !fits();) {
    for (size_t open; !fits() && (open = parts[p].rfind('(')) != std::string::npos;) {
      const size_t close = parts[p].find(')', open);
      parts[p].erase(open, close == std::string::npos ? close : close - open + 1);
      parts[p] = Squeezed(parts[p]);
      if (parts[p].empty()) {
        erase(p);
        break;
      }
    }
  }
  if (fits()) return {JoinParts(parts), Shortening::NotesDropped};

  // Words of the other parts. A part is a list of word groups and loses the last first, but
  // never the second of a pair joined by & (MEAT & SKN does not become MEAT), words naming
  // values, or its last words.
  const auto dropGroup = [&](size_t p, size_t keep, bool spare = true) {
    std::vector<std::string> words = WordsOf(parts[p]);
    const std::vector<size_t> starts = GroupStarts(words);
    if (starts.size() <= keep) return false;
    const std::string& joiner = words[starts.back()];
    if (spare && starts.size() == 2 && (joiner == "&" || joiner == "AND")) return false;
    if (spare && NamesValues(words, starts.back())) return false;
    words.resize(starts.back());
    const std::string rest = WithoutDanglingEnd(JoinWords(words, 0, words.size()));
    if (rest.empty()) return false;
    parts[p] = rest;
    return true;
  };
  // The part without its last word, keeping at least the given number of words.
  const auto dropWord = [&](size_t p, size_t keep) {
    std::vector<std::string> words = WordsOf(parts[p]);
    if (words.size() <= keep) return false;
    words.pop_back();
    const std::string rest = WithoutDanglingEnd(JoinWords(words, 0, words.size()));
    if (rest.empty()) return false;
    parts[p] = rest;
    return true;
  };
  const auto dropGroups = [&](size_t p, size_t keep) {
    while (!fits() && dropGroup(p, keep)) {
    }
  };
  // Between the name and the last part, and not preparation.
  const auto between = [&](size_t p) {
    return p > 0 && p + 1 < parts.size() && !IsPreparation(parts[p]);
  };
  const auto valued = [&] {
    size_t count = 0;
    for (size_t p = 1; p < parts.size(); ++p) count += between(p) && NamesValues(parts[p]);
    return count;
  };
  // Lists of three groups or more lose their last down to two. Then, the last first: the
  // parts after the third that are neither preparation nor values; the later groups of every
  // part but preparation; a part only of salt; the preparation parts after the second but
  // the last, the first first; the third part; the parts naming values but one; the words
  // after the first of a last part of preparation; a last part that names neither
  // preparation nor values; the second part; the rest before the last.
  for (size_t p = parts.size(); p-- > 1 && !fits();)
    if (!IsPreparation(parts[p])) dropGroups(p, 2);
  for (size_t p = parts.size(); p-- > 3 && !fits();)
    if (between(p) && !NamesValues(parts[p])) erase(p);
  for (size_t p = parts.size(); p-- > 1 && !fits();)
    if (!IsPreparation(parts[p])) dropGroups(p, 1);
  for (size_t p = parts.size(); p-- > 1 && !fits();)
    if (SaysSalt(parts[p]) && parts.size() > 2) erase(p);
  for (size_t p = 2; p + 1 < parts.size() && !fits();) {
    if (IsPreparation(parts[p])) {
      erase(p);
    } else {
      ++p;
    }
  }
  if (!fits() && between(2) && !NamesValues(parts[2])) erase(2);
  for (size_t p = parts.size(); p-- > 1 && !fits() && valued() > 1;)
    if (between(p) && NamesValues(parts[p])) erase(p);
  if (parts.size() > 2 && IsPreparation(parts.back())) {
    dropGroups(parts.size() - 1, 1);
    const std::vector<std::string> words = WordsOf(parts.back());
    size_t head = 0;
    while (head + 1 < words.size() && IsIn(words[head], kJoiningWords)) ++head;
    if (!fits() && !NamesValues(words)) parts.back() = JoinWords(words, 0, head + 1);
  }
  if (!fits() && (between(1) || valued() > 0) && !IsPreparation(parts.back()) &&
      !NamesValues(parts.back()))
    erase(parts.size() - 1);
  if (!fits() && between(1) && !NamesValues(parts[1])) erase(1);
  for (size_t p = parts.size(); p-- > 1 && !fits();)
    if (between(p)) erase(p);
  if (fits()) return {JoinParts(parts), Shortening::WordsDropped};

  // Last the preparation parts but the last, then the last part's groups and words from its
  // end, then the name's.
  while (!fits() && parts.size() > 2) erase(1);
  while (!fits() && parts.size() > 1)
    if (!dropGroup(1, 1, false) && !dropWord(1, 1)) erase(1);
  std::string text = JoinParts(parts);
  if (text.size() > budget) {
    const size_t space = text.rfind(' ', budget);
    text.resize(space == std::string::npos || space == 0 ? budget : space);
    text = WithoutDanglingEnd(text);
  }
  return {text, Shortening::Cut};
}

// ---- records ----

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

std::optional<Food> Convert(const SourceFood& source) {
  Food food;
  food.source = &source;
  std::string portion = "(100G)";
  double grams = 100;
  for (size_t m = 0; m < source.measures.size(); ++m) {
    const Measure& measure = source.measures[m];
    if (!measure.grams || *measure.grams <= 0) continue;
    const std::string text = MeasureText(measure.text);
    if (text.empty() || NamesBrand(text)) continue;
    const std::string candidate = "(" + text + ", " + GramsText(*measure.grams) + "G)";
    if (candidate.size() > kMaxPortionText || !Fits(Scaled(source, *measure.grams))) continue;
    portion = candidate;
    grams = *measure.grams;
    food.portion = m == 0 ? PortionFrom::Measure1 : PortionFrom::Measure2;
    break;
  }
  const std::string clean = CleanText(source.description);
  const Shortened name = Shorten(clean, kDescriptionLength - 1 - portion.size());
  food.shortening = name.how;
  food.description = name.text + " " + portion;
  if (DescriptionProblem(food.description)) return std::nullopt;
  RecordBuild built = FoodRecordFor(food.description, Scaled(source, grams));
  if (built.problem) return std::nullopt;
  food.record = std::move(built.record);
  food.parts = SplitParts(clean);
  return food;
}

// ---- selection ----

std::string GroupOf(const SourceFood& food) {
  const std::string prefix = food.ndb.substr(0, 2);
  for (const auto& [later, older] : kGroupExtends)
    if (prefix == later) return std::string(older);
  return prefix;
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

// The records as text, one a line, as the food file holds them.
void WriteListing(const std::string& path, const std::vector<std::string>& records) {
  FileReplacement listing(path);
  for (const std::string& record : records) listing.Write(Cp437ToUtf8(record) + "\n");
  listing.Commit();
}

int Run(const std::string& subsetPath, const std::string& outputPath, bool list,
        const std::string& listingPath) {
  std::ifstream in(subsetPath, std::ios::binary);
  if (!in) {
    std::cerr << "usda-convert: cannot read " << subsetPath << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<SourceFood> sources = ReadSubset(text);

  std::map<std::string, int> leftOut;
  std::vector<Food> foods;
  for (const SourceFood& source : sources) {
    const std::string upper = UpperCase437(Utf8ToCp437(source.description));
    if (LeftOutGroup(source.ndb.substr(0, 2))) {
      ++leftOut["by group (03 21 22 32 33 35 36)"];
    } else if (upper.starts_with("BABYFOOD") || upper.starts_with("INF FORMULA")) {
      ++leftOut["baby foods and infant formulas by name"];
    } else if (Contains(upper, "RESTAURANT") || Contains(upper, "FAST FOOD") ||
               Contains(upper, "FAST-FOOD")) {
      ++leftOut["restaurant and fast foods by name"];
    } else if (Contains(upper, "USDA COMMODITY") || Contains(upper, "USDA CMDTY")) {
      ++leftOut["USDA commodity foods"];
    } else if (NamesBrand(upper)) {
      ++leftOut["naming a brand"];
    } else if (std::optional<Food> food = Convert(source)) {
      food->group = GroupOf(source);
      foods.push_back(std::move(*food));
    } else {
      ++leftOut["that make no record"];
    }
  }

  std::vector<const Food*> ranked;
  for (const Food& food : foods) ranked.push_back(&food);
  std::sort(ranked.begin(), ranked.end(), RanksBefore);
  std::set<std::string> descriptions;
  std::vector<const Food*> lost;
  Node root;
  for (const Food* food : ranked) {
    if (!descriptions.insert(food->description).second) {
      lost.push_back(food);
      continue;
    }
    Node* node = &root.branches[food->group];
    for (const std::string& part : food->parts) node = &node->branches[part];
    node->here.push_back(food);
  }
  leftOut["with a description another food already has"] = static_cast<int>(lost.size());

  std::vector<const Food*> kept = Spread(root, 0);
  const auto isStaple = [](const Food* food) {
    return std::find(std::begin(kStaples), std::end(kStaples), food->source->ndb) !=
           std::end(kStaples);
  };
  const size_t staples =
      static_cast<size_t>(std::stable_partition(kept.begin(), kept.end(), isStaple) - kept.begin());
  const size_t eligible = kept.size();
  if (kept.size() > kMaxFoods) kept.resize(kMaxFoods);

  std::vector<std::string> records;
  std::array<int, 5> missing{};
  std::map<PortionFrom, int> portions;
  std::map<Shortening, int> shortenings;
  std::map<std::string, int> byGroup;
  for (const Food* food : kept) {
    records.push_back(food->record);
    for (size_t k = 0; k < missing.size(); ++k)
      if (!food->source->per100[k]) ++missing[k];
    ++portions[food->portion];
    ++shortenings[food->shortening];
    ++byGroup[food->group];
  }
  SortFoodRecords(records);
  WriteFoodFile(outputPath, FoodFileBytes(records), true);
  if (!listingPath.empty()) WriteListing(listingPath, records);

  std::cout << "usda-convert: " << sources.size() << " USDA SR28 foods read from " << subsetPath
            << "\n  left out:";
  const char* separator = " ";
  for (const auto& [reason, count] : leftOut) {
    std::cout << separator << count << " " << reason;
    separator = ", ";
  }
  std::cout << "\n  kept " << kept.size() << " of " << eligible << " eligible foods (" << staples
            << " staples); by group:";
  for (const auto& [group, count] : byGroup) std::cout << " " << group << ":" << count;
  std::cout << "\n  portions: " << portions[PortionFrom::Measure1] << " first measure, "
            << portions[PortionFrom::Measure2] << " second measure, "
            << portions[PortionFrom::Hundred] << " 100 g"
            << "\n  descriptions shortened: " << shortenings[Shortening::Abbreviated]
            << " abbreviated, " << shortenings[Shortening::NotesDropped]
            << " with notes and asides dropped, " << shortenings[Shortening::WordsDropped]
            << " with words of the middle parts dropped, " << shortenings[Shortening::Cut] << " cut"
            << "\n  missing values of the kept foods, stored as 0: kcal " << missing[0]
            << ", fibre " << missing[1] << ", carbohydrate " << missing[2] << ", fat " << missing[3]
            << ", protein " << missing[4] << "\n  wrote " << records.size() << " foods to "
            << outputPath << "\n";
  if (!listingPath.empty()) std::cout << "  listed them in " << listingPath << "\n";
  if (list) {
    std::sort(kept.begin(), kept.end(),
              [](const Food* a, const Food* b) { return a->source->ndb < b->source->ndb; });
    for (const Food* food : kept)
      std::cout << food->source->ndb << "  " << Cp437ToUtf8(food->record) << "\n";
    for (const Food* food : kept)
      if (food->shortening != Shortening::None)
        std::cout << "shortened: " << food->source->description << "  ->  "
                  << Cp437ToUtf8(food->description) << "\n";
    for (const Food* food : lost)
      std::cout << "lost its description: " << food->source->ndb << "  "
                << food->source->description << "  ->  " << Cp437ToUtf8(food->description) << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace nutrimap

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool list = std::erase(args, "--list") > 0;
  std::string listing;
  const auto option = std::find(args.begin(), args.end(), "--listing");
  if (option != args.end() && option + 1 != args.end()) {
    listing = *(option + 1);
    args.erase(option, option + 2);
  }
  if (args.size() != 2) {
    std::cerr << "usage: usda-convert SUBSET.tsv OUTPUT [--list] [--listing LISTING]\n";
    return 2;
  }
  try {
    return nutrimap::Run(args[0], args[1], list, listing);
  } catch (const nutrimap::SubsetError& error) {
    std::cerr << "usda-convert: " << args[0] << ": " << error.message << "\n";
  } catch (const nutrimap::FoodWriteError& error) {
    std::cerr << "usda-convert: " << error.what() << "\n";
  } catch (const nutrimap::FileReplaceError& error) {
    std::cerr << "usda-convert: " << error.what() << "\n";
  }
  return 1;
}
