/*
 * Parses the tab-separated food subset into SourceFood entries, in the order of the text.
 * ReadSubset demands the exact header, then cuts each row into fields with SplitTabs and reads the
 * numeric ones through NumberField. A malformed row throws SubsetError with its line number, so
 * the caller gets the complete list or none.
 */
#include "usda/subset.h"

#include <charconv>

#include "food/thousandths.h"
#include "ui/trim.h"

namespace nutrimap::usda {
namespace {

constexpr std::string_view kHeader =
    "ndb\tdescription\tkcal\tprotein_g\tfat_g\tcarbohydrate_g\tfibre_g\tmeasure1_g\tmeasure1\t"
    "measure2_g\tmeasure2";

// Empty fields are kept, also at the end: a row with ten tabs gives eleven fields.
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

// An empty field is an unknown value, returned as nullopt and so kept apart from a real 0.
std::optional<double> NumberField(const std::string& text, int line) {
  if (text.empty()) return std::nullopt;
  // The program's reader says what a number is; the portions' arithmetic needs every decimal.
  double value = 0;
  // from_chars does not skip leading blanks, so they are trimmed off first.
  const std::string_view digits = Trimmed(text, " \t");
  if (!IsDecimalText(text) ||
      std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed)
              .ec != std::errc())
    throw SubsetError{"line " + std::to_string(line) + ": \"" + text + "\" is not a number"};
  return value;
}

}  // namespace

std::vector<SourceFood> ReadSubset(std::string_view text) {
  std::vector<SourceFood> foods;
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline is still read; start then passes the end of the text and stops
    // the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (line == 1) {
      if (row != kHeader) throw SubsetError{"line 1: not the header of the USDA subset"};
      continue;
    }
    // Blank rows are skipped after being counted, so line numbers in messages match the file.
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

}  // namespace nutrimap::usda
