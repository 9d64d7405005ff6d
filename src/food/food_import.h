// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Turning foods kept elsewhere into a food file: CSV text (one food a line, description and
// the five values) in, sorted food records or the first line that cannot be taken out; and
// the writing of a whole new food file, which replaces its target in one step or not at all.
// nutrimap-kit import and the bundled database's converter both build their records here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "food/nutrient_table.h"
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

// The record for a checked description and its values: FoodRecordFor (food/food_record.h).

// The foods of a CSV text read a piece at a time, in bounded memory: each line becomes its
// 80-byte record as it arrives, kept in large blocks, and the sort orders an index of 16
// bytes a food (96 bytes a food in all, whatever the lines' length), never a string per
// food. The first problem, in the order of the lines, stops the import.
// A header line may name, after the six columns, a column source and columns of nutrients by
// their keys (sodium_mg: food/nutrients.h), in any order, as export writes them: each food's
// cells there become its row of the nutrient table (an empty cell unknown, the source "csv"
// where the column is missing or empty), kept for the foods whose cells say anything. A
// header column after the sixth that is neither stops the import.
class FoodImporter {
 public:
  FoodImporter();
  ~FoodImporter();
  FoodImporter(const FoodImporter&) = delete;
  FoodImporter& operator=(const FoodImporter&) = delete;

  // The next piece of the text, which may cut a line, or a character, anywhere. Nothing
  // happens once there is a problem.
  void Feed(std::string_view piece);
  // The end of the text: takes a last line that has no line break, then sorts the foods.
  void Finish();

  const std::optional<ImportProblem>& Problem() const { return problem_; }
  size_t Count() const { return count_; }
  // Whether the header named nutrient or source columns.
  bool HasNutrientColumns() const { return !extras_.empty(); }
  // The rows of the foods whose nutrient cells said anything, in the order of the lines.
  const std::vector<NutrientRow>& NutrientRows() const { return nutrientRows_; }
  // After Finish without a problem: every record, in ascending byte order.
  void VisitSorted(const std::function<void(std::string_view record)>& visit) const;

 private:
  static constexpr uint32_t kBlockRecords = 1 << 13;
  static constexpr uint32_t kMostFoods = UINT32_MAX;
  struct SortKey {
    uint64_t prefix;  // the record's first 8 bytes, the first one highest
    uint32_t record;
  };

  void TakeRows(bool atEnd);
  void TakeRowText(std::string_view text);
  void TakeRow(const CsvRow& row);
  void TakeHeader(const CsvRow& row);
  void Fail(int line, std::string reason);
  const char* RecordAt(uint32_t n) const;

  std::string pending_;  // the text from the start of the row not yet complete
  size_t scanned_ = 0;   // how much of it was searched for the row's end
  bool quoted_ = false;  // whether the search stands inside quotes there
  bool bomChecked_ = false;
  int line_ = 1;  // the line on which pending_ starts
  int64_t lines_ = 0;
  bool endsLine_ = false;
  uint64_t rows_ = 0;
  std::vector<std::string> blocks_;  // the records, kBlockRecords to a block
  uint32_t count_ = 0;
  std::vector<SortKey> order_;
  std::optional<ImportProblem> problem_;
  bool finished_ = false;
  // The columns after the sixth: a nutrient's index in kNutrients, or kSourceColumn.
  static constexpr size_t kSourceColumn = SIZE_MAX;
  std::vector<size_t> extras_;
  std::vector<NutrientRow> nutrientRows_;
};

// The foods of a CSV text, as records in ascending byte order, or the first problem.
struct FoodImport {
  std::vector<std::string> records;
  std::optional<ImportProblem> problem;
};
FoodImport ImportFoods(std::string_view csv);

// Sorts records in ascending order of their bytes compared as unsigned codes, as the food
// file keeps them.
void SortFoodRecords(std::vector<std::string>& records);
// Whether record a comes before b in that order.
bool RecordBefore(std::string_view a, std::string_view b);

// The bytes of a food file: the records as given, then the end-of-data marker.
std::string FoodFileBytes(const std::vector<std::string>& records);

// A food file that could not be written: its text names the file and says why, `error`
// holds the errno (EEXIST for a file that exists and is not to be replaced).
struct FoodWriteError : FileReplaceError {
  explicit FoodWriteError(const FileReplaceError& failure) : FileReplaceError(failure) {}
};

// Puts a food file of these bytes at path through FileReplacement: replacing an existing
// file, or without replace refusing one that exists, even one that appears meanwhile. A
// failure leaves path as it was. Throws FoodWriteError.
void WriteFoodFile(const std::string& path, std::string_view bytes, bool replace);
// The same with the bytes handed to the replacement by write, a piece at a time, the file
// replaced checked as checks say.
void ReplaceFoodFile(const std::string& path, bool replace,
                     const std::function<void(FileReplacement&)>& write,
                     const TargetChecks& checks = {});
}  // namespace nutrimap
