// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/off_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/char_sets.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "tables/text.h"

namespace nutrimap::tables {
namespace {

// Used only where energy-kcal_100g is empty: 418.4 kJ becomes 100 kcal.
constexpr double kKilojoulesPerKcal = 4.184;

// The columns read, in this order.
enum Column : size_t {
  // The enumerators index both kColumnNames and the positions found in the header, so a new one
  // needs its name at the same place there; kColumns stays last, as it sizes both arrays.
  kCode,
  kName,
  kKcal,
  kKj,
  kEnergy,
  kFibre,
  kCarbohydrate,
  kFat,
  kProtein,
  kServing,
  kServingGrams,
  kColumns
};
constexpr std::array<std::string_view, kColumns> kColumnNames = {
    "code",          "product_name", "energy-kcal_100g",   "energy-kj_100g",
    "energy_100g",   "fiber_100g",   "carbohydrates_100g", "fat_100g",
    "proteins_100g", "serving_size", "serving_quantity"};

// The export's per-100 g column of each nutrient of kNutrients, in its order; every value is
// in grams. Water is none of its columns.
constexpr std::array<std::string_view, kNutrientCount> kOffNutrientColumns = {
    "saturated-fat_100g",
    "monounsaturated-fat_100g",
    "polyunsaturated-fat_100g",
    "cholesterol_100g",
    "sodium_100g",
    "sugars_100g",
    "vitamin-a_100g",
    "vitamin-c_100g",
    "vitamin-d_100g",
    "vitamin-e_100g",
    "vitamin-k_100g",
    "vitamin-b1_100g",
    "vitamin-b2_100g",
    "vitamin-pp_100g",
    "vitamin-b6_100g",
    "vitamin-b9_100g",
    "vitamin-b12_100g",
    "pantothenic-acid_100g",
    "choline_100g",
    "calcium_100g",
    "iron_100g",
    "phosphorus_100g",
    "magnesium_100g",
    "zinc_100g",
    "selenium_100g",
    "copper_100g",
    "manganese_100g",
    "potassium_100g",
    ""};
constexpr std::string_view kSaltColumn = "salt_100g";
// The product is already in mg, so it does not pass through FromGrams: 1.5 g of salt gives 600 mg
// of sodium.
constexpr double kSodiumMgPerSaltGram = 400;

// Grams as the unit of a nutrient's column.
double FromGrams(double grams, std::string_view unit) {
  // 0.0012 g becomes 1.2 mg and 0.0000025 g becomes 2.5 mcg; a unit other than these two leaves
  // the grams as they are.
  return unit == "mg" ? grams * 1e3 : unit == "mcg" ? grams * 1e6 : grams;
}

// A value of the export; one it does not give is missing. One in a form the export does not
// write (a decimal comma, "12,5"; a unit, "12 g") is a damaged row, not a missing value.
std::optional<double> Value(std::string_view text, int line, std::string_view column) {
  // This also covers a column the header lacks, whose cell is read as empty text.
  if (text.empty()) return std::nullopt;
  const std::optional<double> value = ParseDecimal(text);
  if (!value)
    throw TableError{"line " + std::to_string(line) + ": " + std::string(column) + " \"" +
                     std::string(text) + "\" is not a number as the export writes one"};
  return value;
}

// The serving's name: serving_size up to its bracket, or 1 serving where that leaves only a
// weight (40 g, 250 ml) or nothing.
std::string ServingText(std::string_view size) {
  // Without a bracket find gives npos, and substr then takes the whole text.
  const std::string text(TrimmedRight(size.substr(0, size.find('('))));
  // all_of is true for an empty text, so a missing serving_size also becomes 1 serving; the b of
  // "1 bar" is enough to keep that name.
  const bool weightOnly = std::all_of(text.begin(), text.end(), [](char c) {
    return IsDigit(c) || c == '.' || c == ',' || c == ' ' || c == 'g' || c == 'G' || c == 'm' ||
           c == 'M' || c == 'l' || c == 'L';
  });
  return weightOnly ? "1 serving" : text;
}

}  // namespace

// The first line that is not empty is taken as the header and fixes where each wanted column
// stands; each later row is read through those positions into one SourceFood, counted in leftOut,
// or thrown as damaged.
OffTable ReadOffTable(std::string_view text, BadLines* skip) {
  OffTable out;
  std::array<size_t, kColumns> at;
  // npos marks a column not found: it is above any field count, so the bounds checks in field and
  // cell turn it into empty text.
  at.fill(std::string_view::npos);
  std::array<size_t, kNutrientCount> nutrientAt;
  nutrientAt.fill(std::string_view::npos);
  size_t saltAt = std::string_view::npos;
  bool header = true;
  size_t columns = 0;
  std::string noHeader;  // the header's problem: never a line to leave out, no row is read
  ForEachTableLine(text, skip, [&](std::string_view row, int line) {
    if (row.empty() || !noHeader.empty()) return;
    const std::vector<std::string_view> fields = SplitAt(row, '\t');
    // Only a shorter row is refused; fields beyond the header's count are ignored.
    if (!header && fields.size() < columns)
      throw TableError{"line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                       " columns where the header has " + std::to_string(columns) +
                       " (a row cut short)"};
    if (header) {
      columns = fields.size();
      for (size_t f = 0; f < fields.size(); ++f)
        for (size_t c = 0; c < kColumns; ++c)
          if (fields[f] == kColumnNames[c]) at[c] = f;
      for (size_t f = 0; f < fields.size(); ++f) {
        // Water's empty entry is skipped, or a header cell without a name would be taken for its
        // column.
        for (size_t n = 0; n < kNutrientCount; ++n)
          if (!kOffNutrientColumns[n].empty() && fields[f] == kOffNutrientColumns[n])
            nutrientAt[n] = f;
        if (fields[f] == kSaltColumn) saltAt = f;
      }
      // product_name is the only column required; without another one its values are just missing.
      if (at[kName] == std::string_view::npos)
        noHeader = "line 1: no product_name column, not an Open Food Facts export";
      // Set even when product_name is lacking, so that the check after the loop reports that
      // problem and not a missing header.
      header = false;
      return;
    }
    const auto field = [&](Column c) {
      return at[c] < fields.size() ? fields[at[c]] : std::string_view();
    };
    SourceFood food;
    food.ndb = std::string(field(kCode));
    food.description = std::string(field(kName));
    const auto value = [&](Column c) { return Value(field(c), line, kColumnNames[c]); };
    std::optional<double> kcal = value(kKcal);
    if (!kcal) {
      std::optional<double> kj = value(kKj);
      if (!kj) kj = value(kEnergy);
      if (kj) kcal = *kj / kKilojoulesPerKcal;
    }
    const std::optional<double> fibre = value(kFibre);
    std::optional<double> carbohydrate = value(kCarbohydrate);
    // 50 g of carbohydrate with 7 g of fibre is stored as 57 g; fibre alone leaves carbohydrate
    // missing.
    if (carbohydrate && fibre) *carbohydrate += *fibre;
    food.per100 = {kcal, fibre, carbohydrate, value(kFat), value(kProtein)};
    // A value of 0 counts as given, so plain water with 0 kcal stays.
    const bool anyValue = std::any_of(food.per100.begin(), food.per100.end(),
                                      [](const std::optional<double>& v) { return v.has_value(); });
    // This comes before the nutrient columns are parsed, so a malformed nutrient cell in a product
    // left out here raises no error.
    if (Trimmed(food.description).empty() || !anyValue) {
      ++out.leftOut;
      return;
    }
    const auto cell = [&fields](size_t f) {
      return f < fields.size() ? fields[f] : std::string_view();
    };
    for (size_t n = 0; n < kNutrientCount; ++n)
      if (const std::optional<double> grams =
              Value(cell(nutrientAt[n]), line, kOffNutrientColumns[n]))
        food.nutrients[n] = FromGrams(*grams, kNutrients[n].unit);
    const size_t sodium = *NutrientNamed("sodium");
    // Salt is read only as a fallback: where the product gives sodium, its salt cell is not even
    // parsed.
    if (!food.nutrients[sodium])
      if (const std::optional<double> salt = Value(cell(saltAt), line, kSaltColumn))
        food.nutrients[sodium] = *salt * kSodiumMgPerSaltGram;
    // Without serving_quantity there is no weight to scale by, so serving_size alone makes no
    // measure.
    if (const std::optional<double> grams = value(kServingGrams))
      food.measures.push_back({grams, ServingText(field(kServing))});
    out.foods.push_back(std::move(food));
  });
  // Thrown outside the row callback, so skip cannot turn a bad header into a counted line.
  if (!noHeader.empty()) throw TableError{noHeader};
  if (header) throw TableError{"line 1: no header, not an Open Food Facts export"};
  return out;
}

}  // namespace nutrimap::tables
