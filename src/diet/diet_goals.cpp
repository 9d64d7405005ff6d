// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_goals.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/thousandths.h"
#include "base/trim.h"
#include "food/food_record.h"

namespace nutrimap {
namespace {

// Whole units as thousandths.
constexpr int64_t Units(int64_t whole) {
  return whole * 1000;
}

constexpr int64_t kReferenceKcal = Units(2'000);
// Around a goals file's fields, as a spreadsheet may leave them.
constexpr std::string_view kBlanks = " \t";

// Wide enough that no product of two amounts can overflow on the way to a ratio.
__extension__ typedef __int128 Wide;

int64_t RoundedRatio(Wide numerator, Wide denominator) {
  return static_cast<int64_t>((numerator + denominator / 2) / denominator);
}

// A name as the lookup compares it: lower case, '_' and '-' as spaces, one space between
// words, none around them.
std::string Normalised(std::string_view name) {
  std::string out;
  for (char c : name) {
    const char lower =
        c == '_' || c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += lower;
  }
  out.resize(TrimmedRight(out).size());
  return out;
}

bool NamesHold(std::string_view names, std::string_view wanted) {
  while (!names.empty()) {
    const size_t bar = names.find('|');
    if (names.substr(0, bar) == wanted) return true;
    if (bar == std::string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return false;
}

std::string UnitText(const GoalNutrient& nutrient, int64_t amount) {
  return ThousandthsText(amount) + " " + std::string(nutrient.unit);
}

// Other names a goals file may use for the nutrients of the nutrient table, beside the
// table's own key and name.
struct OtherNames {
  std::string_view key;
  std::string_view names;
};
constexpr OtherNames kOtherNames[] = {
    {"saturated_fat_g", "saturated|sat fat|saturates|saturated fatty acids"},
    {"monounsaturated_fat_g", "monounsaturated|mufa"},
    {"polyunsaturated_fat_g", "polyunsaturated|pufa"},
    {"sugars_g", "sugar|total sugars"},
    {"vitamin_a_mcg", "vit a|vitamin a ug|vitamin a rae"},
    {"vitamin_c_mg", "vit c|ascorbic acid"},
    {"vitamin_d_mcg", "vit d|vitamin d ug"},
    {"vitamin_e_mg", "vit e|alpha tocopherol"},
    {"vitamin_k_mcg", "vit k|vitamin k ug"},
    {"thiamin_mg", "thiamine|vitamin b1|b1"},
    {"riboflavin_mg", "vitamin b2|b2"},
    {"niacin_mg", "vitamin b3|b3"},
    {"vitamin_b6_mg", "b6|vit b6"},
    {"folate_mcg", "folate dfe|vitamin b9|b9|folate ug"},
    {"vitamin_b12_mcg", "b12|vit b12|cobalamin|vitamin b12 ug"},
    {"pantothenic_acid_mg", "vitamin b5|b5"},
    {"selenium_mcg", "selenium ug"},
};

constexpr std::string_view NamesOf(std::string_view key) {
  for (const OtherNames& other : kOtherNames)
    if (other.key == key) return other.names;
  return "";
}

// An amount of the list (which holds no negative one) in thousandths, the nearest.
constexpr int64_t ThousandthsOf(double amount) {
  const double scaled = amount * 1000;
  const auto whole = static_cast<int64_t>(scaled);
  return scaled - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

// The most a goals file takes: far above any day's eating yet far below what the arithmetic
// holds: a hundred times the Daily Value (above every tolerable upper intake of a vitamin
// or mineral), 2 kg of a macronutrient without one, 20 kg of water.
constexpr int64_t MostOf(const Nutrient& nutrient) {
  if (nutrient.dailyValue > 0) return ThousandthsOf(nutrient.dailyValue) * 100;
  return nutrient.key == "water_g" ? Units(20'000) : Units(2'000);
}

// The energy and the food file's four values (their keys the food record's column names),
// then kNutrients as the nutrient table keeps them. Daily Values: 21 CFR 101.9(c)(8)(iv) and
// (c)(9), adults and children of 4 years and over; those of fat, saturated fat, carbohydrate, fibre
// and protein rest on 2,000 kcal. Sugars are total sugars, which have no Daily Value (the label's
// 50 g is of added sugars).
constexpr std::array<GoalNutrient, kGoalNutrientCount> AllGoalNutrients() {
  std::array<GoalNutrient, kGoalNutrientCount> all = {{
      {kFoodColumnNames[0], "energy", "kcal", Units(2'000), false, false, Units(20'000),
       "calories|calorie|energy|kilocalories|cal"},
      {kFoodColumnNames[1], "fibre", "g", Units(28), true, false, Units(2'000),
       "fiber|dietary fibre|dietary fiber|total fibre|total fiber"},
      {kFoodColumnNames[2], "carbohydrate", "g", Units(275), true, false, Units(2'000),
       "carbohydrates|carbs|carb|total carbohydrate|total carbohydrates"},
      {kFoodColumnNames[3], "fat", "g", Units(78), true, false, Units(2'000),
       "fats|total fat|lipid|lipids"},
      {kFoodColumnNames[4], "protein", "g", Units(50), true, false, Units(2'000), "proteins"},
  }};
  for (size_t n = 0; n < kNutrientCount; ++n) {
    const Nutrient& nutrient = kNutrients[n];
    all[kFoodValueCount + n] = {nutrient.key,
                                nutrient.name,
                                nutrient.unit,
                                ThousandthsOf(nutrient.dailyValue),
                                nutrient.key == "saturated_fat_g",
                                nutrient.limit,
                                MostOf(nutrient),
                                NamesOf(nutrient.key)};
  }
  return all;
}

}  // namespace

const std::array<GoalNutrient, kGoalNutrientCount> kGoalNutrients = AllGoalNutrients();

std::optional<size_t> GoalNutrientNamed(std::string_view name) {
  const std::string wanted = Normalised(name);
  if (wanted.empty()) return std::nullopt;
  for (size_t k = 0; k < kGoalNutrients.size(); ++k) {
    const GoalNutrient& nutrient = kGoalNutrients[k];
    const std::string key = Normalised(nutrient.key);
    if (wanted == key || wanted == Normalised(nutrient.name) || NamesHold(nutrient.names, wanted))
      return k;
  }
  return std::nullopt;
}

int64_t Goal::Reference() const {
  if (target) return *target;
  if (floor && ceiling) return *floor + (*ceiling - *floor) / 2;
  return floor ? *floor : ceiling.value_or(0);
}

Goal Goal::Times(int64_t days) const {
  Goal times = *this;
  for (std::optional<int64_t>* amount : {&times.floor, &times.ceiling, &times.target})
    if (*amount) **amount *= days;
  return times;
}

int64_t DailyValueOf(size_t k, int64_t energy) {
  const GoalNutrient& nutrient = kGoalNutrients[k];
  if (nutrient.dailyValue == 0 || !nutrient.scalesWithEnergy) return nutrient.dailyValue;
  return std::max<int64_t>(1, RoundedRatio(Wide{nutrient.dailyValue} * energy, kReferenceKcal));
}

namespace {

Goal DailyValueGoal(size_t k, int64_t energy) {
  Goal goal;
  const int64_t amount = DailyValueOf(k, energy);
  if (amount == 0) return goal;
  goal.target = amount;
  (kGoalNutrients[k].ceilingByDefault ? goal.ceiling : goal.floor) = amount;
  return goal;
}

Goals FilledWithDailyValues(std::array<Goal, kGoalNutrientCount> given) {
  Goals goals;
  goals.energy = given[0].Set() ? given[0].Reference() : kReferenceKcal;
  for (size_t k = 0; k < kGoalNutrients.size(); ++k)
    goals.of[k] = given[k].Set() ? given[k] : DailyValueGoal(k, goals.energy);
  return goals;
}

}  // namespace

Goals DailyValueGoals() {
  return FilledWithDailyValues({});
}

GoalsRead ReadGoals(std::string_view csv) {
  GoalsRead read;
  const CsvParse parsed = ParseCsv(csv);
  if (parsed.problem) {
    read.problem = parsed.problem;
    return read;
  }
  std::array<Goal, kGoalNutrientCount> given{};
  for (size_t r = 0; r < parsed.rows.size(); ++r) {
    const CsvRow& row = parsed.rows[r];
    const auto fail = [&](std::string reason) {
      read.problem = ImportProblem{row.line, std::move(reason)};
      return read;
    };
    if (row.fields.size() != 2 && row.fields.size() != 3)
      return fail("a line is nutrient,target or nutrient,min,max");
    const std::string written(Trimmed(row.fields[0], kBlanks));
    if (r == 0 && Normalised(written) == "nutrient") continue;
    const std::optional<size_t> k = GoalNutrientNamed(written);
    if (!k)
      return fail("unknown nutrient \"" + written +
                  "\" (nutrimap-kit report --help lists the names)");
    const GoalNutrient& nutrient = kGoalNutrients[*k];
    const std::string name = Normalised(written);
    if (given[*k].Set()) return fail(name + " is given twice");
    // One amount of the line, by what it is; nothing for an empty min or max.
    std::optional<int64_t> amounts[2];
    for (size_t f = 1; f < row.fields.size(); ++f) {
      const std::string text(Trimmed(row.fields[f], kBlanks));
      const std::string what = row.fields.size() == 2 ? "target" : f == 1 ? "floor" : "ceiling";
      if (text.empty() && row.fields.size() == 3) continue;
      const std::optional<int64_t> amount = ReadWholeTextThousandths(text);
      if (!amount) return fail(name + " " + what + " \"" + text + "\" is not a number");
      if (*amount <= 0)
        return fail(name + " " + what + " must be more than 0" +
                    (row.fields.size() == 3 ? "; leave it empty for none" : ""));
      if (*amount > nutrient.most)
        return fail(name + " " + what + " " + text + " is more than " +
                    UnitText(nutrient, nutrient.most) + ", the most a goals file takes");
      amounts[f - 1] = amount;
    }
    Goal& goal = given[*k];
    goal.fromFile = true;
    if (row.fields.size() == 2) {
      goal.target = amounts[0];
      (nutrient.ceilingByDefault ? goal.ceiling : goal.floor) = amounts[0];
      continue;
    }
    if (!amounts[0] && !amounts[1]) return fail(name + " has neither a floor nor a ceiling");
    if (amounts[0] && amounts[1] && *amounts[0] > *amounts[1])
      return fail(name + " floor " + ThousandthsText(*amounts[0]) + " is above its ceiling " +
                  ThousandthsText(*amounts[1]));
    goal.floor = amounts[0];
    goal.ceiling = amounts[1];
  }
  read.goals = FilledWithDailyValues(given);
  return read;
}

Standing StandingOf(const Goal& goal, int64_t total, bool partial) {
  if (!goal.Set()) return Standing::NoGoal;
  // A partial total counts only the lines that know: the whole is at least as much.
  if (goal.ceiling && total > *goal.ceiling) return Standing::Over;
  if (goal.floor && total < *goal.floor) return partial ? Standing::Unsure : Standing::Under;
  if (goal.ceiling) return partial ? Standing::Unsure : Standing::Within;
  return Standing::Met;
}

std::string_view StandingWord(Standing standing) {
  switch (standing) {
    case Standing::Under:
      return "under";
    case Standing::Met:
      return "met";
    case Standing::Within:
      return "within";
    case Standing::Over:
      return "over";
    case Standing::Unsure:
      return "unsure";
    case Standing::NoGoal:
      break;
  }
  return "";
}

bool IsGoodStanding(Standing standing) {
  return standing == Standing::Met || standing == Standing::Within;
}

}  // namespace nutrimap
