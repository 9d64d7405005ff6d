// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "tables/sr_table.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/thousandths.h"
#include "base/utf8.h"
#include "tables/text.h"

namespace nutrimap::tables {
namespace {

// The first line of a compact table: its name and version. Version 2 names the nutrients its
// lines carry after the five values (`^sodium_mg^iron_mg...`); version 1 carried none.
constexpr std::string_view kCompactName = "~NUTRIMAP USDA TABLE~^";

[[noreturn]] void Fail(int line, const std::string& what) {
  throw TableError{"line " + std::to_string(line) + ": " + what};
}

// USDA's files are ASCII, or Latin-1 where they are not (our compact table is UTF-8): each
// byte above ASCII of a text that is not UTF-8 becomes its character in UTF-8.
std::string Latin1ToUtf8(std::string_view text) {
  if (Utf8Length(text) == text.size()) return std::string(text);
  std::string out;
  for (char c : text) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// The fields of a line split at `^`, a field in `~` taken without them (a `^` inside is part
// of it).
std::vector<std::string> Fields(std::string_view row, int line) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (;;) {
    std::string field;
    if (at < row.size() && row[at] == '~') {
      const size_t close = row.find('~', at + 1);
      if (close == std::string_view::npos) Fail(line, "a ~ that is not closed");
      field = Latin1ToUtf8(row.substr(at + 1, close - at - 1));
      at = close + 1;
      if (at < row.size() && row[at] != '^') Fail(line, "text after a closing ~");
    } else {
      const size_t caret = row.find('^', at);
      field = std::string(row.substr(at, caret == std::string_view::npos ? caret : caret - at));
      at = caret == std::string_view::npos ? row.size() : caret;
    }
    fields.push_back(std::move(field));
    if (at >= row.size()) break;
    ++at;  // past the ^
    if (at == row.size()) {
      fields.emplace_back();
      break;
    }
  }
  return fields;
}

std::optional<double> Number(const std::string& text, int line) {
  if (text.empty()) return std::nullopt;
  const std::optional<double> value = ParseDecimal(text);
  if (!value) Fail(line, "\"" + text + "\" is not a number");
  return value;
}

SourceFood FoodOf(const std::vector<std::string>& f, int line) {
  if (f[0].empty() || f[1].empty()) Fail(line, "no NDB number or description");
  SourceFood food;
  food.ndb = f[0];
  food.description = f[1];
  return food;
}

// A measure's amount as a person writes it: 1, 1.5, .5 (which MeasureText makes 1/2).
std::string AmountText(double amount) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", amount);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text.starts_with("0.")) text.erase(0, 1);
  return text;
}

}  // namespace

std::vector<SourceFood> ReadSrAbbrev(std::string_view text) {
  std::vector<SourceFood> foods;
  ForEachLine(text, [&](std::string_view row, int line) {
    if (row.empty()) return;
    const std::vector<std::string> f = Fields(row, line);
    // The nine leading fields and the five trailing ones.
    if (f.size() < 14) Fail(line, std::to_string(f.size()) + " fields, not an ABBREV.txt line");
    SourceFood food = FoodOf(f, line);
    // ABBREV's order is kcal 3, protein 4, fat 5, carbohydrate 7, fibre 8; the record's is
    // kcal, fibre, carbohydrate, fat, protein.
    food.per100 = {Number(f[3], line), Number(f[8], line), Number(f[7], line), Number(f[5], line),
                   Number(f[4], line)};
    const size_t m = f.size() - 5;
    food.measures = {{Number(f[m], line), f[m + 1]}, {Number(f[m + 2], line), f[m + 3]}};
    // The nutrients' places hold for SR28's layout alone: of another release none is taken.
    if (f.size() == kSr28AbbrevFields)
      for (size_t n = 0; n < kNutrientCount; ++n)
        food.nutrients[n] = Number(f[static_cast<size_t>(kNutrients[n].abbrevPosition)], line);
    foods.push_back(std::move(food));
  });
  return foods;
}

std::map<std::string, std::vector<Measure>> ReadSrWeights(std::string_view text) {
  std::map<std::string, std::vector<std::pair<double, Measure>>> bySequence;
  ForEachLine(text, [&](std::string_view row, int line) {
    if (row.empty()) return;
    const std::vector<std::string> f = Fields(row, line);
    if (f.size() < 5) Fail(line, std::to_string(f.size()) + " fields, not a WEIGHT.txt line");
    const std::optional<double> sequence = Number(f[1], line);
    const std::optional<double> amount = Number(f[2], line);
    if (f[0].empty() || !sequence || !amount) Fail(line, "no NDB number, sequence or amount");
    bySequence[f[0]].push_back({*sequence, {Number(f[4], line), AmountText(*amount) + " " + f[3]}});
  });
  std::map<std::string, std::vector<Measure>> weights;
  for (auto& [ndb, measures] : bySequence) {
    std::stable_sort(measures.begin(), measures.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [sequence, measure] : measures) weights[ndb].push_back(std::move(measure));
  }
  return weights;
}

void TakeWeights(std::vector<SourceFood>& foods,
                 const std::map<std::string, std::vector<Measure>>& weights) {
  for (SourceFood& food : foods) {
    const auto found = weights.find(food.ndb);
    if (found != weights.end()) food.measures = found->second;
  }
}

std::string CompactTable(const std::vector<SourceFood>& foods) {
  std::string out = std::string(kCompactName) + "2";
  for (const Nutrient& nutrient : kNutrients) out += "^" + std::string(nutrient.key);
  out += "\n";
  const auto number = [&out](const std::optional<double>& value) {
    out += '^';
    if (!value) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", *value);
    out += buffer;
  };
  for (const SourceFood& food : foods) {
    out += "~" + food.ndb + "~^~" + food.description + "~";
    for (const std::optional<double>& value : food.per100) number(value);
    for (const std::optional<double>& value : food.nutrients) number(value);
    for (const Measure& measure : food.measures) {
      if (!measure.grams) continue;  // a measure without its weight never makes a portion
      number(measure.grams);
      out += "^~" + measure.text + "~";
    }
    out += '\n';
  }
  return out;
}

std::vector<SourceFood> ReadCompactTable(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  if (!text.starts_with(kCompactName) || first.size() == text.size())
    Fail(1, "not the compact USDA table of this program");
  // Version 1: no nutrients; version 2: those its first line names, by their keys.
  std::vector<size_t> nutrientAt;
  const std::vector<std::string_view> names = SplitAt(first.substr(kCompactName.size()), '^');
  if (names[0] != "1" && names[0] != "2") Fail(1, "not the compact USDA table of this program");
  for (size_t c = 1; c < names.size(); ++c) {
    const std::optional<size_t> n = NutrientNamed(names[c]);
    if (names[0] == "1" || !n || kNutrients[*n].key != names[c])
      Fail(1, "\"" + std::string(names[c]) + "\" is no nutrient");
    nutrientAt.push_back(*n);
  }
  const size_t fixed = 7 + nutrientAt.size();
  std::vector<SourceFood> foods;
  ForEachLine(text, [&](std::string_view row, int line) {
    if (line == 1 || row.empty()) return;
    const std::vector<std::string> f = Fields(row, line);
    if (f.size() < fixed || (f.size() - fixed) % 2 != 0)
      Fail(line, "not a line of the compact table");
    SourceFood food = FoodOf(f, line);
    for (size_t k = 0; k < food.per100.size(); ++k) food.per100[k] = Number(f[2 + k], line);
    for (size_t c = 0; c < nutrientAt.size(); ++c)
      food.nutrients[nutrientAt[c]] = Number(f[7 + c], line);
    for (size_t m = fixed; m < f.size(); m += 2)
      food.measures.push_back({Number(f[m], line), f[m + 1]});
    foods.push_back(std::move(food));
  });
  return foods;
}

}  // namespace nutrimap::tables
