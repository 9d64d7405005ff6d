// Turning foods kept elsewhere into a food file: CSV text (one food a line, description and
// the five values) in, sorted food records or the first line that cannot be taken out; and
// the writing of a whole new food file, which replaces its target in one step or not at all.
// nutrimap-kit import and the bundled database's converter both build their records here.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replacement.h"

namespace nutrimap {

// One row of CSV: its fields and the line (from 1) on which it starts.
struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
};

// Why a line of the input cannot be taken, and which line it is.
struct ImportProblem {
  int line = 0;
  std::string reason;
};

struct CsvParse {
  std::vector<CsvRow> rows;
  std::optional<ImportProblem> problem;  // set when the text is not well-formed CSV
};

// RFC 4180: fields split by commas, rows by CRLF or LF; a field in double quotes may hold
// commas, line breaks and doubled quotes. A leading UTF-8 byte order mark is skipped. Empty
// lines give no row.
CsvParse ParseCsv(std::string_view text);

// A description as a user would have typed it: UTF-8 turned into code page 437, upper-cased
// and stripped of leading and trailing spaces. Not checked.
std::string DescriptionFromUtf8(std::string_view utf8);

// Why a description cannot stand in a record (empty, longer than 56, or holding a character
// no user could type), or nothing when it can.
std::optional<std::string> DescriptionProblem(std::string_view description);

// The record for a checked description and five values per portion (in the order of
// kFoodColumns), each rounded to its column; or the reason a value does not fit.
struct RecordBuild {
  std::string record;
  std::optional<std::string> problem;
};
RecordBuild FoodRecordFor(std::string_view description, const std::array<double, 5>& values);

// A value text as a spreadsheet writes it: digits with at most one point (12, 0.5, .5, 3.),
// spaces around it allowed. Nothing for anything else (signs, exponents, commas, empty).
std::optional<double> ParseDecimal(std::string_view text);

// The foods of a CSV text, as records in ascending byte order, or the first problem.
struct FoodImport {
  std::vector<std::string> records;
  std::optional<ImportProblem> problem;
};
FoodImport ImportFoods(std::string_view csv);

// Sorts records in ascending order of their bytes compared as unsigned codes, as the food
// file keeps them.
void SortFoodRecords(std::vector<std::string>& records);

// The bytes of a food file: the records as given, then the end-of-data marker.
std::string FoodFileBytes(const std::vector<std::string>& records);

// A food file that could not be written: its text names the file and says why, `error`
// holds the errno (EEXIST for a file that exists and is not to be replaced).
struct FoodWriteError : FileReplaceError {
  using FileReplaceError::FileReplaceError;
};

// Puts a food file of these bytes at path through FileReplacement: replacing an existing
// file, or without replace refusing one that exists, even one that appears meanwhile. A
// failure leaves path as it was. Throws FoodWriteError.
void WriteFoodFile(const std::string& path, std::string_view bytes, bool replace);

}  // namespace nutrimap
