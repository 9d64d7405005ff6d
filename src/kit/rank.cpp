// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// rank NUTRDB NUTRIENT: the foods richest (or poorest) in a nutrient of the nutrient table
// (nutrient_rank), a line each with its value, record number and description.
#include "kit/rank.h"

#include <cstdio>
#include <ostream>

#include "base/cp437.h"
#include "food/food_file.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "food/nutrient_rank.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

// Counted in foods, while AmountOf works in thousandths, so Run multiplies this by 1000 when it
// passes it as the limit.
constexpr int64_t kMostTop = 1000000;

// The words of --words, split at commas and spaces, as find takes them.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word, which would otherwise never be pushed. Separators in a row
  // give no empty word: "rye, bread" gives "rye" and "bread".
  for (char c : text + " ") {
    if (c != ' ' && c != ',') {
      word += c;
    } else if (!word.empty()) {
      // Converted a word at a time, after the split: a space or comma byte is never part of a
      // longer UTF-8 character, so the split cannot cut one in two.
      words.push_back(DescriptionFromUtf8(word));
      word.clear();
    }
  }
  return words;
}

// Settles the whole request before touching a file, then opens the food file, reads its table and
// ranks. Nothing is listed until the ranking has succeeded, so a failure leaves no partial list.
int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kRank;
  const auto a = CommandArguments(self, args, 2, 2, io);
  if (!a) return kUsage;
  const std::string& path = a->rest[0];
  RankRequest request;
  // An index into kNutrients, used again below for the key, name and unit shown.
  const std::optional<size_t> nutrient = NutrientNamed(a->rest[1]);
  if (!nutrient)
    return UsageError(self, "no nutrient " + a->rest[1] + " (one of " + NutrientNameList() + ")",
                      io);
  request.nutrient = *nutrient;
  request.least = a->Has("--least");
  // The wording of request.per for the heading and the no-value message; the two must change
  // together. "portion" leaves both at their defaults.
  std::string per = "per portion";
  if (const std::string* given = a->Value("--per")) {
    if (*given == "100g") {
      request.per = RankPer::HundredGrams;
      per = "per 100 g";
    } else if (*given == "100kcal") {
      request.per = RankPer::HundredKcal;
      per = "per 100 kcal";
    } else if (*given != "portion") {
      return UsageError(self, "--per is portion, 100g or 100kcal, not " + *given, io);
    }
  }
  if (const std::string* top = a->Value("--top")) {
    // The amount comes back in thousandths: "5" is 5000, which passes and becomes 5, while "2.5"
    // is 2500, leaves 500 over and is refused.
    const std::optional<int64_t> count = AmountOf(*top, kMostTop * 1000);
    if (!count || *count % 1000 != 0)
      return UsageError(self, "--top takes a whole number of foods, not " + *top, io);
    request.top = static_cast<size_t>(*count / 1000);
  }
  if (const std::string* words = a->Value("--words")) request.words = WordsOf(*words);

  // The food file first: a diet or a missing file given for it is told as such, not as a
  // food file without a table.
  FoodFile file;
  try {
    file.Open(path, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
  } catch (const FoodFileError& error) {
    return Failure(self, path, ReasonOf(error, path), io);
  }
  const NutrientTable table = NutrientTable::ForFoodFile(path);
  const std::string tablePath = NutrientTablePath(path);
  // A table that is absent and one that cannot be read are told apart, both under the table's own
  // path rather than the food file's.
  if (!table.Exists())
    return Failure(self, tablePath, "no nutrient table beside the food file: nothing to rank", io);
  if (!table.Unreadable().empty()) return Failure(self, tablePath, table.Unreadable(), io);
  Ranking ranking;
  try {
    ranking = RankFoods(file, table, request);
  } catch (const FoodFileError& error) {
    return Failure(self, path, ReasonOf(error, path), io);
  }
  const Nutrient& chosen = kNutrients[request.nutrient];
  // An empty ranking has two causes: with none considered the words matched nothing; otherwise
  // foods matched but none had a value on the chosen basis.
  if (ranking.foods.empty())
    return Failure(self, path,
                   ranking.considered == 0
                       ? "no food holds all of those words"
                       : "no food has a value of " + std::string(chosen.name) + " " + per,
                   io);
  io.out << chosen.key << " " << per << ", " << (request.least ? "least" : "most")
         << " first: " << ranking.foods.size() << " of " << FoodCount(ranking.considered);
  if (ranking.unknown > 0) io.out << "; " << ranking.unknown << " unknown";
  // Any basis but 100 g is worded as energy here, so a new RankPer would need its own words.
  if (ranking.unmeasured > 0)
    io.out << "; " << ranking.unmeasured
           << (request.per == RankPer::HundredGrams ? " without a weight" : " without energy");
  io.out << "\n";
  for (const RankedFood& food : ranking.foods) {
    char line[64];
    // Only the short columns go through the fixed buffer, 22 characters when none overflows its
    // width; the description is streamed after it, so its length does not matter.
    std::snprintf(line, sizeof line, "%10s %-3s %5ld  ", ShownAmount(food.value).c_str(),
                  std::string(chosen.unit).c_str(), food.number);
    io.out << line << Cp437ToUtf8(DescriptionKey(food.record)) << "\n";
  }
  return kDone;
}

// The names must match those Run asks for. The 20 told for --top is not set in Run, which leaves
// request.top at its initial value, so the two must be kept in step.
constexpr Option kOptions[] = {
    {"--per", "portion|100g|100kcal",
     "the value per portion (the default), per 100 g (foods whose portion gives its weight) or "
     "per 100 kcal"},
    {"--top", "N", "the first N foods (20 when not given)"},
    {"--words", "WORDS", "only foods whose description holds every word"},
    {"--least", "", "the poorest first"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::None};

// Run refers to this before its definition through the extern declaration in rank.h, which also
// gives the constant external linkage.
constexpr Command kRank = {
    "rank",
    "list the foods richest (or poorest) in a nutrient of the nutrient table",
    "usage: nutrimap-kit rank NUTRDB NUTRIENT [--per portion|100g|100kcal] [--top N]\n"
    "                         [--words WORDS] [--least]\n",
    "Lists the foods of NUTRDB richest in NUTRIENT (sodium, iron, vitamin_b12...: a column\n"
    "of the nutrient table NUTRDB.nutrients, with or without its unit), a line each with\n"
    "the value, its unit, the record number (the place in NUTRIMAP's list) and the\n"
    "description. Foods whose value is unknown are left out and counted. Per 100 kcal takes\n"
    "the food file's whole kcal, so a portion of a few kcal ranks roughly.\n",
    kOptions,
    "Examples:\n"
    "  nutrimap-kit rank NUTRDB iron --per 100kcal\n"
    "  nutrimap-kit rank NUTRDB sodium --least --words bread --top 5\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
