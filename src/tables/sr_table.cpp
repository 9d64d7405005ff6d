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
// of it). With texts, which fields were in `~`.
std::vector<std::string> Fields(std::string_view row, int line,
                                std::vector<bool>* texts = nullptr) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (;;) {
    std::string field;
    if (texts != nullptr) texts->push_back(at < row.size() && row[at] == '~');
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
      if (texts != nullptr) texts->push_back(false);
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

// The fields of a line of a USDA file, which must have as many as the file's first line and
// its text fields (those numbered in `text`) in `~`: a `^` typed into a description outside
// its `~`, or a line run into the next, shifts every field after it.
std::vector<std::string> UsdaFields(std::string_view row, int line, size_t& expected, size_t fewest,
                                    const char* file, std::initializer_list<long> text) {
  std::vector<bool> inTildes;
  std::vector<std::string> fields = Fields(row, line, &inTildes);
  if (fields.size() < fewest)
    Fail(line, std::to_string(fields.size()) + " fields, not " + file + " line");
  if (expected == 0) expected = fields.size();
  if (fields.size() != expected)
    Fail(line, std::to_string(fields.size()) + " fields where the file's lines have " +
                   std::to_string(expected));
  std::vector<bool> isText(fields.size(), false);
  for (const long k : text) {
    const size_t at = k < 0 ? fields.size() + static_cast<size_t>(k) : static_cast<size_t>(k);
    if (at >= fields.size()) continue;
    isText[at] = true;
    if (!inTildes[at] && !fields[at].empty())
      Fail(line,
           "field " + std::to_string(at + 1) + " (\"" + fields[at] + "\") is a text outside its ~");
  }
  // Every other field is a number as USDA writes one, or empty: read or not, one that is
  // not tells of a damaged line.
  for (size_t at = 0; at < fields.size(); ++at)
    if (!isText[at]) Number(fields[at], line);
  return fields;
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

void ForEachTableLine(std::string_view text, BadLines* skip,
                      const std::function<void(std::string_view row, int line)>& take) {
  const bool cut = !text.empty() && text.back() != '\n';
  int last = 0;
  if (cut) ForEachLine(text, [&last](std::string_view, int line) { last = line; });
  ForEachLine(text, [&](std::string_view row, int line) {
    try {
      if (cut && line == last) Fail(line, "the file ends inside this line (cut short)");
      take(row, line);
    } catch (const TableError& error) {
      if (skip == nullptr) throw;
      if (skip->count++ == 0) skip->first = error.message;
    }
  });
}

std::vector<SourceFood> ReadSrAbbrev(std::string_view text, BadLines* skip) {
  std::vector<SourceFood> foods;
  size_t expected = 0;
  ForEachTableLine(text, skip, [&](std::string_view row, int line) {
    if (row.empty()) return;
    // The number and the description lead; the two measures' texts are fourth and second
    // from the end.
    // The nine leading fields and the five trailing ones at least.
    const std::vector<std::string> f =
        UsdaFields(row, line, expected, 14, "an ABBREV.txt", {0, 1, -4, -2});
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

std::map<std::string, std::vector<Measure>> ReadSrWeights(std::string_view text, BadLines* skip) {
  std::map<std::string, std::vector<std::pair<double, Measure>>> bySequence;
  size_t expected = 0;
  ForEachTableLine(text, skip, [&](std::string_view row, int line) {
    if (row.empty()) return;
    const std::vector<std::string> f = UsdaFields(row, line, expected, 5, "a WEIGHT.txt", {0, 3});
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
