// Taking a diet out as CSV: a header, one row for each line the DIETFILE screen shows
// (quantity, description, the five values per portion, and the five times the quantity),
// then a row of totals equal to the thousandth to those behind the screen's totals line.
// Quoting and line ends as in food_export. Pure: the diet in, text out.
// It reads a diet file's bytes as loading does and a line's numbers as the totals do; those
// two rules belong with the diet file and the totals, and move there once they exist.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nutrimap {

struct DietState;

inline constexpr std::string_view kDietCsvHeader =
    "quantity,description,kcal,fibre,carbohydrate,fat,protein,"
    "total kcal,total fibre,total carbohydrate,total fat,total protein";

// Energy (kcal), fibre, carbohydrate, fat and protein (g), in thousandths.
using LineProducts = std::array<int64_t, 5>;

// A number field as the program reads it, in thousandths: leading spaces, tabs and line
// feeds skipped, then digits and at most one point up to the first character that does not
// continue the number; no digits read 0. Decimals past the third are ignored.
int64_t NumberThousandths(std::string_view text);

// The quantity of an 84-character line times each of its five values, each rounded to the
// nearest thousandth.
LineProducts ProductsOfLine(std::string_view line);

// Puts a diet file's bytes into the diet as loading does: records 1 to 21 of 84 bytes (zero
// bytes past the end) into slots 0 to 20, a record that does not sort above four spaces
// giving a blank line; the spare slot blank.
void PutDietFileBytes(DietState& diet, std::string_view bytes);

// A number of thousandths as a plain decimal: 1234.5, 0.25, 0, 100.
std::string ThousandthsText(int64_t thousandths);

struct DietExport {
  std::string csv;
  int lines = 0;  // rows of diet lines, the totals row aside
  LineProducts totals{};
};

// The header, a row for every line of slots 0 up to the first whose quantity is blank (a
// wholly blank one gives no row), never past slot 19, and the totals row.
DietExport DietCsv(const DietState& diet);

}  // namespace nutrimap
