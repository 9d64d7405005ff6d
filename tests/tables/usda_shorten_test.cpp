// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The converter's description rules on real USDA descriptions: each goes in as USDA wrote
// it and comes out as the bundled database stores it beside its portion.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "food/food_record.h"
#include "tables/food.h"

namespace nutrimap::tables {
namespace {

TEST(UsdaDescription, ShortensRealDescriptionsToWhatTellsTheFoodApart) {
  struct Case {
    const char* usda;
    const char* portion;
    const char* stored;
  };
  const Case cases[] = {
      // Short enough: cleaned, in capitals, and the parts after the name in USDA's
      // abbreviations all the same, so that each word has one spelling in the food file.
      {"Apples, raw, with skin", "(1 CUP, 125G)", "APPLES, RAW, W/ SKN (1 CUP, 125G)"},
      // Abbreviations alone make it fit, so CKD stays; brackets keep their words.
      {"LENTILS, MATURE SEEDS, CKD, BLD, WITHOUT SALT", "(1 CUP, 198G)",
       "LENTILS, MATURE SEEDS, CKD, BLD, WO/ SALT (1 CUP, 198G)"},
      {"VEAL, SHLDR, WHL (ARM AND BLD), LN AND FAT, RAW", "(1 OZ, 28G)",
       "VEAL, SHLDR, WHL (ARM & BLD), LN & FAT, RAW (1 OZ, 28G)"},
      // A longer portion leaves less room: CKD before the way it was cooked goes.
      {"MOTHBEANS, MATURE SEEDS, CKD, BLD, WITHOUT SALT", "(1 CUP, 177G)",
       "MOTHBEANS, MATURE SEEDS, BLD, WO/ SALT (1 CUP, 177G)"},
      // Notes on added vitamins, serving notes, hedges and asides go before any word that
      // tells the food or its values.
      {"MILK, RED FAT, FLUID, 2% MILKFAT, WITH ADDED VIT A AND VITAMIN D", "(1 CUP, 244G)",
       "MILK, RED FAT, FLUID, 2% MILKFAT (1 CUP, 244G)"},
      {"YOGURT, VANILLA, LOFAT, 11 GRAMS PROT PER 8 OZ", "(1 CONTAINER, 170G)",
       "YOGURT, VANILLA, LOFAT, 11 G PROT (1 CONTAINER, 170G)"},
      {"VEG OIL SPRD, UNSPEC OILS, APPROX 37% FAT, WITH SALT", "(1 TBSP, 15G)",
       "VEG OIL SPRD, UNSPEC OILS, 37% FAT (1 TBSP, 15G)"},
      {"FISH, COD, PACIFIC, RAW (MAY HAVE BEEN PREVIOUSLY FROZEN)", "(1 FILLET, 116G)",
       "FISH, COD, PACIFIC, RAW (1 FILLET, 116G)"},
      // A list keeps its first items; later parts go before the name and the preparation.
      {"CHICKEN, ROASTING, MEAT AND SKN AND GIBLETS AND NECK, RAW", "(3 OZ, 85G)",
       "CHICKEN, ROASTING, MEAT & SKN & GIBLETS, RAW (3 OZ, 85G)"},
      {"PORK, FRSH, COMP OF LEG, LOIN, SHLDR, AND SPARERIBS, LN AND FAT, RAW", "(1 OZ, 28G)",
       "PORK, FRSH, COMP OF LEG, LOIN, SHLDR, RAW (1 OZ, 28G)"},
      // An inch mark after a number becomes IN.
      {"BEEF, RIB, WHL (RIBS 6-12), LN AND FAT, 1/8\"FAT, SEL, RAW", "(1 OZ, 28G)",
       "BEEF, RIB, WHL, LN & FAT, 1/8IN FAT, RAW (1 OZ, 28G)"},
      // A part telling only the salt goes; one naming the sugar stays longer than the kind.
      {"POTATOES, YEL FLESHED, RSTD, SALT ADDED IN PROC, FRZ, UNPREP", "(3 OZ, 85G)",
       "POTATOES, YEL FLESHED, RSTD, FRZ, UNPREP (3 OZ, 85G)"},
      {"FROZEN NOVELTIES, ICE TYPE, FRUIT, NO SUGAR ADDED", "(1 BAR, 51G)",
       "FROZEN NOVELTIES, ICE TYPE, NO SUGAR ADDED (1 BAR, 51G)"},
      // Middle parts and the last preparation's later words go before the cooking.
      {"CEREALS, CRM OF WHT, 2 1/2 MIN COOK TIME, CKD WITH H2O, MW, WITHOUT SALT", "(1 CUP, 231G)",
       "CEREALS, CRM OF WHEAT, CKD W/ H2O (1 CUP, 231G)"},
      // A name writes each word as every name does (BEEF, not BF; DRSNG, as USDA's names
      // mostly do); the other parts keep their abbreviations.
      {"ROAST BF, DELI STYLE, PREPACKAGED, SLICED", "(1 SLICE, 9.3G)",
       "ROAST BEEF, DELI STYLE, SLICED (1 SLICE, 9.3G)"},
      {"ICE CRM SNDWCH, MADE WITH LT ICE CRM, VANILLA", "(1 SERVING, 70G)",
       "ICE CREAM SANDWICH, MADE W/ LT ICE CRM (1 SERVING, 70G)"},
      {"SALAD DRESSING, COLESLAW", "(1 TBSP, 16G)", "SALAD DRSNG, COLESLAW (1 TBSP, 16G)"},
      // The name stays whole even when every other part must go.
      {"NUTRITIONAL SUPP FOR PEOPLE WITH DIABETES, LIQ", "(1 CAN, 227G)",
       "NUTRITIONAL SUPP FOR PEOPLE WITH DIABETES (1 CAN, 227G)"},
  };
  for (const Case& c : cases) {
    const std::string stored = DescriptionFor(c.usda, c.portion).text;
    EXPECT_EQ(stored, c.stored) << c.usda;
    EXPECT_LE(stored.size(), static_cast<size_t>(kDescriptionLength)) << stored;
  }
}

// Each word in one spelling: the name as every name writes it, the later parts in USDA's
// abbreviations, USDA's variants of a word made one, and the cuts of beef named one way.
TEST(UsdaSpelling, WritesEachWordOneWay) {
  const std::pair<const char*, const char*> cases[] = {
      {"Apples, raw, with skin", "APPLES, RAW, W/ SKN"},
      {"BRD, GLUTEN-FREE, WHITE, MADE WITH TAPIOCA STARCH AND BRWN RICE FLR",
       "BREAD, GLUTEN-FREE, WHITE, MADE W/ TAPIOCA STARCH & BRWN RICE FLR"},
      {"BEEF, CHCK, UNDR BLDE POT RST, BNLS, LN AND FAT, 0\", CHC, CKD, BRSD",
       "BEEF, CHUCK, UNDER BLADE POT RST, BNLESS, LN & FAT, 0IN, CHOIC, CKD, BRSD"},
      {"BEEF, TOP LOIN PETITE ROAST/FILET, BNLSS, CHOC, RAW",
       "BEEF, TOP LOIN PETITE ROAST/FILET, BNLESS, CHOIC, RAW"},
      {"PORK, CURED, HAM WITH NAT JUCS, SPRL SLCE, BNLES, LN AND FAT, HTD, RSTD",
       "PORK, CURED, HAM W/ NAT JUICES, SPRL SLICE, BNLESS, LN & FAT, HTD, RSTD"},
      {"CHICKEN, BROILERS OR FRYERS, BREAST, SKNLS, RW",
       "CHICKEN, BRLRS OR FRYRS, BRST, SKINLESS, RAW"},
      // Only in beef is CHOC the grade; a name keeps its own spelling (CHOCOLATE in full).
      {"COOKIES, CHOC CHIP, COMMLY PREP", "COOKIES, CHOC CHIP, COMMLY PREP"},
      {"CHOC, DARK, 70-85% CACAO SOL", "CHOCOLATE, DK, 70-85% CACAO SOL"},
      // A word in brackets too: (INCLUDES ...).
      {"CINNAMON BUNS, FRSTD (INCLUDES HONEY BUNS)", "CINNAMON BUNS, FRSTD (INCL HONEY BUNS)"},
  };
  for (const auto& [usda, spelled] : cases) EXPECT_EQ(Spelled(usda), spelled) << usda;
}

}  // namespace
}  // namespace nutrimap::tables
