// Taking foods out of a food file as the CSV nutrimap-kit import reads back: a header, then one
// row a food in the file's order (description in UTF-8, then kcal, fibre, carbohydrate, fat
// and protein per portion as plain decimals), quoted where RFC 4180 needs it, CRLF line
// ends. Pure: records in, text out; nutrimap-kit export reads the file and writes the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nutrimap {

// The header row the import recognises, without its line end.
inline constexpr std::string_view kFoodCsvHeader =
    "description,kcal,fibre,carbohydrate,fat,protein";
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// A field as CSV writes it: in double quotes, inner quotes doubled, when it holds a comma, a
// quote or a line break; as it is otherwise.
std::string CsvField(std::string_view text);

// A number field's value as a plain decimal: read as the program reads it (leading spaces
// skipped, then digits and at most one point), with no leading zeros but one before a point
// and no trailing zeros: "  .5" gives 0.5, " 1.0" 1, "1 2" 1, "   ." 0. No digit is lost.
std::string DecimalTextOfField(std::string_view field);

// A record's description as its CSV field: trailing spaces dropped, UTF-8, quoted as needed.
std::string DescriptionField(std::string_view record);

// One food's row, without its line end: the description with its trailing spaces dropped,
// as UTF-8, then the five values.
std::string FoodCsvRow(std::string_view record);

// The header and one row a record, each ended by CRLF.
std::string FoodsCsv(const std::vector<std::string>& records);

// A food whose row an import would not give back byte for byte: its place in the list
// (from 1) and why.
struct ExportDifference {
  long food = 0;
  std::string reason;
};

// The foods that do not come back as they are: a value the import rounds to fewer decimals
// (.125 becomes .13), a value kept in a shape the import tidies (2. or .50), a description
// the import would change or refuse. The export holds their values all the same.
std::vector<ExportDifference> FoodsNotComingBack(const std::vector<std::string>& records);

}  // namespace nutrimap
