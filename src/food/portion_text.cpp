/*
 * Takes a description apart from its right end: the last parenthesis, then the weight after its
 * last comma and space, and gives nothing at all unless that weight reads as a positive amount.
 */
#include "food/portion_text.h"

#include "food/thousandths.h"
#include "ui/trim.h"

namespace nutrimap {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "125G" or "14.2G": the weight in thousandths.
std::optional<int64_t> WeightOf(std::string_view text) {
  // A digit must come first, so ".5G" and "-5G" are refused, as is a small "g".
  if (text.size() < 2 || text.back() != 'G' || !IsDigit(text.front())) return std::nullopt;
  text.remove_suffix(1);
  int points = 0;
  for (char c : text) {
    if (c == '.') ++points;
    if (!IsDigit(c) && c != '.') return std::nullopt;
  }
  // Nine characters at most, the G not counted: "12345.678G" passes, "123456.789G" does not.
  if (points > 1 || text.size() > 9) return std::nullopt;
  const int64_t grams = ReadThousandths(text);
  if (grams <= 0) return std::nullopt;
  return grams;
}

}  // namespace

std::optional<Portion> PortionOf(std::string_view description) {
  description = TrimmedRight(description);
  if (description.empty() || description.back() != ')') return std::nullopt;
  const size_t open = description.rfind('(');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view inner = description.substr(open + 1, description.size() - open - 2);
  // The last separator counts, so "(1 CUP, SLICED, 125G)" keeps "1 CUP, SLICED" as its label.
  const size_t comma = inner.rfind(", ");
  const std::string_view weight = comma == std::string_view::npos ? inner : inner.substr(comma + 2);
  const std::optional<int64_t> grams = WeightOf(weight);
  if (!grams) return std::nullopt;
  Portion portion;
  portion.food = TrimmedRight(description.substr(0, open));
  if (comma != std::string_view::npos) portion.label = inner.substr(0, comma);
  portion.grams = *grams;
  return portion;
}

}  // namespace nutrimap
