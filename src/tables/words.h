// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The word tables the shortening of descriptions reads (see shorten.h): USDA's own
// abbreviations and the kinds of words a comma part is made of.
#pragma once

#include <string_view>
#include <utility>

namespace nutrimap::tables {

// How a word of kAbbreviations is written in a food's name (its first comma part), where
// USDA wrote it both ways: in full, since a search finds a food by how its name begins
// (BEEF, RND rather than BF, RND); but BEV, VEG, DRSNG and SPRD as most USDA names write
// them, since they cost the fewest columns (BEV and VEG still sort beside BEVERAGE...).
inline constexpr std::pair<std::string_view, std::string_view> kNameSpellings[] = {
    {"BF", "BEEF"},        {"BRKFST", "BREAKFAST"}, {"CHS", "CHEESE"},      {"CHICK", "CHICKEN"},
    {"CKN", "CHICKEN"},    {"CHOC", "CHOCOLATE"},   {"CRM", "CREAM"},       {"JUC", "JUICE"},
    {"PROT", "PROTEIN"},   {"RST", "ROAST"},        {"SNDWCH", "SANDWICH"}, {"SAU", "SAUCE"},
    {"SOYBN", "SOYBEAN"},  {"SUB", "SUBSTITUTE"},   {"H2O", "WATER"},       {"WHL", "WHOLE"},
    {"BEVERAGES", "BEV"},  {"BEVERAGE", "BEV"},     {"VEGETABLES", "VEG"},  {"VEGETABLE", "VEG"},
    {"DRESSING", "DRSNG"}, {"SPREAD", "SPRD"},      {"SWT", "SWEET"},
};

// Other spellings USDA gives the same word, made one in every comma part, each the form
// USDA writes most: BRD for the name BREAD, BNLS and BNLSS for BNLESS, the grade CHC, and
// the ways it writes grilled.
inline constexpr std::pair<std::string_view, std::string_view> kSpellingVariants[] = {
    {"BRD", "BREAD"},
    {"BNLS", "BNLESS"},
    {"BNLSS", "BNLESS"},
    {"BNLES", "BNLESS"},
    {"CHC", "CHOIC"},
    {"SLCE", "SLICE"},
    {"SLCD", "SLICED"},
    {"SKNLS", "SKINLESS"},
    {"SKNLSS", "SKINLESS"},
    {"GRILLD", "GRLD"},
    {"GRILD", "GRLD"},
    {"GRLLED", "GRLD"},
    {"GRILL", "GRLD"},
    {"GRL", "GRLD"},
    {"PN-BRLD", "PAN-BROIL"},
    {"STEAKS", "STKS"},
    {"UNDR", "UNDER"},
    {"RW", "RAW"},
    {"BRLER", "BRLR"},
    {"BRLERS", "BRLRS"},
    // Found by comparing the words of SR28's descriptions with SR21's for the same food, and
    // in the chicken, beverages and juices of the bundled file: each the form USDA writes
    // most (the test WritesEachWordOneWayInEveryGroupTheDataGives looks for more).
    {"BROILR", "BRLR"},
    {"BROLR", "BRLR"},
    {"BRLER/FRYERS", "BRLRS OR FRYRS"},
    {"BRLERS/FRYERS", "BRLRS OR FRYRS"},
    {"BROILERS/FRYERS", "BRLRS OR FRYRS"},
    {"CHCKN", "CHICK"},
    {"CHICKN", "CHICK"},
    {"BEVERA", "BEV"},
    {"BEVERAG", "BEV"},
    {"JUCS", "JUICES"},
    {"NON-FAT", "NONFAT"},
    {"100PROOF", "100 PROOF"},
    {"CNND", "CND"},
    {"BTTLD", "BTLD"},
    {"SHDR", "SHLDR"},
    {"FRT", "FRUIT"},
    {"MAD", "MADE"},
    {"WHT", "WHEAT"},
    {"INDUS", "INDUSTRIAL"},
    {"PAL", "PALM"},
    {"MICROWAV", "MICROWAVE"},
    {"GRVY", "GRAVY"},
    {"POPCOR", "POPCORN"},
    {"TSTR", "TOASTER"},
    {"PSTRS", "PASTRIES"},
    {"DSSRT", "DESSERT"},
    {"TP", "TOP"},
    // SR28's pork and cured ham written short once: PRK, CRD, HAM WITH NAT JUCS ...
    {"PRK", "PORK"},
    {"CRD", "CURED"},
    // And the beef that came into the bundled file with the portions people eat.
    {"T-BNE", "T-BONE"},
    {"T-BN", "T-BONE"},
    {"GRLLD", "GRLD"},
    {"GRILLE", "GRLD"},
    {"GRILD", "GRLD"},
    {"BN-IN", "BONE-IN"},
    {"BNE-IN", "BONE-IN"},
    // Sweet: SWT after the name, as USDA writes it there; the name spells it out (below).
    {"SWEET", "SWT"},
};

// Phrases USDA writes more than one way, written one way in every comma part but the
// first. LN is lean, but in the cuts of pork and beef USDA also writes it for loin: TOP LN,
// TP LN, TPLN, its TOP LIN, SHRT LN for the short loin (and a part LN before the TOP LOIN it
// is the loin of: PORK, FRSH, LN, TOP LN (CHPS), BNLESS, LN is the loin's top loin, lean),
// so LN means lean alone. LIP OF is its rib eye LIP OFF.
inline constexpr std::pair<std::string_view, std::string_view> kPhraseSpellings[] = {
    {"TOP LN", "TOP LOIN"},   {"TOP LIN", "TOP LOIN"}, {"TPLN", "TOP LOIN"},
    {"SHRT LN", "SHRT LOIN"}, {"LIP OF", "LIP OFF"},
};

// The cuts of beef, which USDA writes in many ways, each made its most common form in the
// comma parts of a food named BEEF; there CHOC is the grade choice, not chocolate.
inline constexpr std::pair<std::string_view, std::string_view> kBeefWords[] = {
    {"CHOC", "CHOIC"},
    {"CHCK", "CHUCK"},
    {"CHK", "CHUCK"},
    {"LON", "LOIN"},
    {"TP", "TOP"},
    {"PLTE", "PLATE"},
    {"STEK", "STK"},
    {"ROST", "RST"},
    {"INSDE", "INSIDE"},
    {"INSD", "INSIDE"},
    {"OUTSDE", "OUTSIDE"},
    {"OUTSD", "OUTSIDE"},
    {"SKRT", "SKIRT"},
    {"SHDR", "SHLDR"},
    {"SRLOIN", "SIRLOIN"},
    {"TDLN", "TENDERLOIN"},
    {"TENLN", "TENDERLOIN"},
    {"TNDRLN", "TENDERLOIN"},
    {"TNLN", "TENDERLOIN"},
    {"WGU", "WAGYU"},
    {"BLDE", "BLADE"},
    {"UND", "UNDER"},
    {"BNL", "BNLESS"},
    {"CNTRY-STL", "COUNTRY-STYLE"},
    {"CNTRY-STYL", "COUNTRY-STYLE"},
    {"CNTRY-STYLE", "COUNTRY-STYLE"},
    {"CTRY-STYLE", "COUNTRY-STYLE"},
    {"SIRLIN", "SIRLOIN"},
    {"LP-ON", "LIP-ON"},
    {"IP-ON", "LIP-ON"},
};

// Shortening words, in every comma part but the first: USDA's own abbreviations, most of
// which its texts already use.
inline constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {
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
    {"PAN-BRL", "PAN-BROIL"},
    {"PEANUTS", "PNUTS"},
    {"PLAIN", "PLN"},
    {"POWDER", "PDR"},
    {"PREPARED", "PREP"},
    {"PREPARED-FROM-RECIPE", "PREP FROM RECIPE"},
    {"PROCESS", "PROC"},
    {"PROCESSED", "PROC"},
    {"PRODUCT", "PROD"},
    {"PRDCT", "PROD"},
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

// Words people search with for what USDA writes another way, and USDA's spellings of words
// the shortening never writes (SWT for sweet): a search takes each for the other.
inline constexpr std::pair<std::string_view, std::string_view> kEverydayWords[] = {
    {"OATMEAL", "OATS"},       {"PORRIDGE", "OATS"},      {"FIBER", "FIBRE"},
    {"SWEET", "SWT"},          {"YOGHURT", "YOGURT"},     {"KETCHUP", "CATSUP"},
    {"PRAWNS", "SHRIMP"},      {"PRAWN", "SHRIMP"},       {"FLAVOUR", "FLAV"},
    {"FLAVOURED", "FLAV"},     {"SODA", "CARBONATED"},    {"AUBERGINE", "EGGPLANT"},
    {"COURGETTE", "ZUCCHINI"}, {"GARBANZO", "CHICKPEAS"}, {"CILANTRO", "CORIANDER"},
    {"MAIZE", "CORN"},
};

// Short forms a search does not take for their long word, being everyday words themselves
// or too short to find by (RED is red as often as reduced).
inline constexpr std::string_view kUnsearchedShortForms[] = {
    "RED", "PART", "MIN", "G", "CA", "NA", "SP", "COMP", "DOM", "VOL", "LT", "EX", "SEL", "P"};

// Words that join others: they bind to the words after them, and none ends a description.
inline constexpr std::string_view kJoiningWords[] = {
    "&",  "AND", "OR",  "AND/OR", "W/",   "WO/",  "WITH", "WITHOUT", "OF",
    "IN", "TO",  "FOR", "FROM",   "XCPT", "INCL", "-",    "--"};

// Joining words that begin a word group of a part, which a shortening may drop as a whole:
// MEAT & SKN & GIBLETS & NECK holds four, BRLR OR FRYR two, CRM OF WHEAT one.
inline constexpr std::string_view kGroupWords[] = {"&",   "AND",  "OR",      "AND/OR", "W/",
                                                   "WO/", "WITH", "WITHOUT", "-",      "--"};

// Words that cannot end a description either, standing for what they lead to.
inline constexpr std::string_view kLeadingWords[] = {
    "MADE", "MAD", "MDE", "NOT", "NO", "BY",   "PER",  "THAN", "VIT",
    "ALL",  "THE", "LO",  "LOW", "HI", "LESS", "MORE", "EX",   "APPROX"};

// The words of a note on added vitamins and minerals, which change none of the values a
// record holds: WITH ADDED VIT A AND VITAMIN D, FORT WITH VIT D, VITAMIN D FORT.
inline constexpr std::string_view kNoteWords[] = {
    "W/", "WO/", "&",  "ADDED", "ADD",  "VIT", "A",  "A/",   "B12", "C",    "D",       "D2",   "D3",
    "E",  "K",   "CA", "P",     "FORT", "NOT", "HI", "NUTR", "MIN", "IRON", "THIAMIN", "OTHER"};

// Words that say only how sure USDA is.
inline constexpr std::string_view kHedgeWords[] = {"APPROX"};

// Words of how a food is cooked (a CKD or HTD before them says nothing more) and of how it
// is otherwise prepared or kept. A comma part that begins with one, past joining words,
// tells how the food is prepared.
inline constexpr std::string_view kCookingWords[] = {
    "BLD",         "BRLD",      "BRSD",        "RSTD",       "GRLD",       "GRILLD",
    "GRILD",       "GRLLED",    "GRILL",       "GRL",        "BKD",        "STMD",
    "STWD",        "SIMMRD",    "FRD",         "BTTR",       "FLR",        "BREADED",
    "MICROWAVED",  "PAN-FRIED", "PAN-BROILED", "PAN-BROIL",  "PAN-BRL",    "PN-BRLD",
    "PAN-BROWNED", "FAST",      "DRY",         "MOIST",      "HEAT",       "SOAKED",
    "POACHED",     "BROWNED",   "SMOKED",      "STIR-FRIED", "DEEP-FRIED", "SCRAMBLED"};
inline constexpr std::string_view kPreparationWords[] = {
    "RAW",   "RW",    "CKD",     "CND",    "DRND",   "SALT",  "SALTED", "UNSALTED",
    "SOL",   "LIQ",   "LIQUIDS", "FRZ",    "UNPREP", "PREP",  "DEHYD",  "DRIED",
    "TSTD",  "RTS",   "RTE",     "RTD",    "H2O",    "UNDIL", "DIL",    "HTD",
    "UNHTD", "CURED", "OIL",     "PACKED", "INST",   "MIX",   "PRE",    "REHYDRATED"};

// Words that say how much fat, sugar or energy a food has, which sets its values apart from
// its kin's: a comma part holding one, a word with % (2% MILKFAT, 85% LN) or FAT or SUGAR
// next to a word of kFatMeasureWords (RED FAT, FAT FREE, NO SUGAR ADDED) is kept longer.
inline constexpr std::string_view kValueWords[] = {
    "LOFAT",      "LOWFAT", "NONFAT", "FAT-FREE", "FATFREE",     "FTFREE",
    "SUGAR-FREE", "CAL",    "LO-CAL", "LOW-CAL",  "LOW-CALORIE", "LOCAL",
    "DIET",       "SKIM",   "SWTNR",  "ASPRT",    "SACCHARIN",   "SUCRALOSE"};
inline constexpr std::string_view kFatMeasureWords[] = {"RED",    "LO",   "LOW", "LOWER",
                                                        "HIGHER", "FREE", "NO"};

// Words of a part saying only how the food is salted, which changes no value a record holds.
inline constexpr std::string_view kSaltWords[] = {"W/",    "WO/", "SALT", "SALTED", "UNSALTED",
                                                  "ADDED", "NO",  "NOT",  "IN",     "PROC"};

}  // namespace nutrimap::tables
