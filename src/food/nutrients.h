// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The nutrients a food's nutrient table keeps beside the food file's five values: the one list
// of them, each with the column name its table gives it (its name, an underscore, its unit:
// sodium_mg), its unit, the USDA Standard Reference field it is taken from (its SR28 nutrient
// number and its place in a line of SR28's abbreviated table), and its Daily Value for adults
// and children 4 years and over (21 CFR 101.9(c)), where it has one. Every nutrient with such
// a Daily Value and a value in SR28 is here, and total sugars, mono- and polyunsaturated fat
// and water besides; energy, fibre, carbohydrate, fat and protein are the food file's own.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nutrimap {

struct Nutrient {
  std::string_view key;         // the table's column: "sodium_mg"
  std::string_view name;        // the nutrient alone, as commands take it: "sodium"
  std::string_view unit;        // "g", "mg" or "mcg"
  std::string_view usdaField;   // SR28's name of the field (ABBREV.txt's column, its unit left off)
  std::string_view usdaNumber;  // SR28's nutrient number (Nutr_No)
  int abbrevPosition;           // the field's place (from 0) in a line of SR28's ABBREV.txt
  double dailyValue;            // per day, in the unit; 0 when the nutrient has none
  // Whether more is worse: a Daily Value that is a limit not to pass, not an amount to reach.
  bool limit;
};

// In the order of a food label: fats, cholesterol, sodium, sugars, vitamins, minerals, water.
inline constexpr std::array<Nutrient, 29> kNutrients = {{
    {"saturated_fat_g", "saturated_fat", "g", "FA_Sat", "606", 44, 20, true},
    {"monounsaturated_fat_g", "monounsaturated_fat", "g", "FA_Mono", "645", 45, 0, false},
    {"polyunsaturated_fat_g", "polyunsaturated_fat", "g", "FA_Poly", "646", 46, 0, false},
    {"cholesterol_mg", "cholesterol", "mg", "Cholestrl", "601", 47, 300, true},
    {"sodium_mg", "sodium", "mg", "Sodium", "307", 15, 2300, true},
    {"sugars_g", "sugars", "g", "Sugar_Tot", "269", 9, 0, true},
    {"vitamin_a_mcg", "vitamin_a", "mcg", "Vit_A_RAE", "320", 33, 900, false},
    {"vitamin_c_mg", "vitamin_c", "mg", "Vit_C", "401", 20, 90, false},
    {"vitamin_d_mcg", "vitamin_d", "mcg", "Vit_D_mcg", "328", 41, 20, false},
    {"vitamin_e_mg", "vitamin_e", "mg", "Vit_E", "323", 40, 15, false},
    {"vitamin_k_mcg", "vitamin_k", "mcg", "Vit_K", "430", 43, 120, false},
    {"thiamin_mg", "thiamin", "mg", "Thiamin", "404", 21, 1.2, false},
    {"riboflavin_mg", "riboflavin", "mg", "Riboflavin", "405", 22, 1.3, false},
    {"niacin_mg", "niacin", "mg", "Niacin", "406", 23, 16, false},
    {"vitamin_b6_mg", "vitamin_b6", "mg", "Vit_B6", "415", 25, 1.7, false},
    {"folate_mcg", "folate", "mcg", "Folate_DFE", "435", 29, 400, false},
    {"vitamin_b12_mcg", "vitamin_b12", "mcg", "Vit_B12", "418", 31, 2.4, false},
    {"pantothenic_acid_mg", "pantothenic_acid", "mg", "Panto_Acid", "410", 24, 5, false},
    {"choline_mg", "choline", "mg", "Choline_Tot", "421", 30, 550, false},
    {"calcium_mg", "calcium", "mg", "Calcium", "301", 10, 1300, false},
    {"iron_mg", "iron", "mg", "Iron", "303", 11, 18, false},
    {"phosphorus_mg", "phosphorus", "mg", "Phosphorus", "305", 13, 1250, false},
    {"magnesium_mg", "magnesium", "mg", "Magnesium", "304", 12, 420, false},
    {"zinc_mg", "zinc", "mg", "Zinc", "309", 16, 11, false},
    {"selenium_mcg", "selenium", "mcg", "Selenium", "317", 19, 55, false},
    {"copper_mg", "copper", "mg", "Copper", "312", 17, 0.9, false},
    {"manganese_mg", "manganese", "mg", "Manganese", "315", 18, 2.3, false},
    {"potassium_mg", "potassium", "mg", "Potassium", "306", 14, 4700, false},
    {"water_g", "water", "g", "Water", "255", 2, 0, false},
}};
inline constexpr size_t kNutrientCount = kNutrients.size();

// How many fields a line of SR28's ABBREV.txt holds: the positions above hold for it alone
// (earlier releases have fewer fields between the same first nine and last five).
inline constexpr size_t kSr28AbbrevFields = 53;

// The nutrient a user names: its name or its column, in any case, spaces or hyphens for the
// underscores ("sodium", "Sodium_mg", "vitamin b12", "vitamin-c"); its index in kNutrients.
std::optional<size_t> NutrientNamed(std::string_view name);

// Every nutrient's name, by commas, in the order of kNutrients: for a message that lists
// what may be named.
std::string NutrientNameList();

}  // namespace nutrimap
