// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The nutrient table beside a food file: what is known of each food beyond its five values.
// It is the food file's name (after links) with ".nutrients" added (NUTRDB.nutrients), plain
// tab-separated UTF-8 text, lines ended by a line feed:
//
//   description<TAB>source<TAB>saturated_fat_g<TAB>...<TAB>water_g      one header line
//   APPLES, RAW, W/ SKN (1 CUP, 125G)<TAB>09003<TAB>0.035<TAB>...        one row a food
//
// The header names every column; after description and source each is a nutrient of
// kNutrients by its key, in any order, and a nutrient the header lacks is unknown for every
// food. A row's description is the food's description as its record holds it (trailing
// spaces left off); its source where its values come from: a USDA NDB number, "off", "recipe"
// or "csv". Each value is per portion, as the food file's are, in the column's unit, a plain
// decimal of at most four decimals; an empty cell is unknown, never 0. The food file does not
// depend on the table: a food without a row is a food of which nothing more is known, a row
// whose food is gone is ignored, and NUTRIMAP runs the same with or without the table.
//
// Two files cannot be replaced at once, so a writer that changes the food file puts the
// table in place first and the food file after it, each through the one safe replacement,
// with rows chosen (PlanTableChange) so that a kill between the two leaves every food with
// its right row or with none, never with a row of another food of its name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "food/nutrients.h"

namespace nutrimap {

// Every nutrient's value in the order of kNutrients; nothing where it is unknown.
using NutrientValues = std::array<std::optional<double>, kNutrientCount>;

inline constexpr std::string_view kNutrientTableSuffix = ".nutrients";
// Where the sources a row names stand, besides a USDA NDB number.
inline constexpr std::string_view kSourceOff = "off";
inline constexpr std::string_view kSourceRecipe = "recipe";
inline constexpr std::string_view kSourceCsv = "csv";

struct NutrientRow {
  std::string description;  // code page 437, as the record's 56 columns without trailing spaces
  std::string source;
  NutrientValues values;
  long line = 0;  // where a table read holds it (from 1); 0 for a row not read from a file
};

// The table beside the food file at path: the file the links lead to, ".nutrients" added.
std::string NutrientTablePath(const std::string& foodFile);

// A record's (or a padded description's) description as a row's key: its 56 columns without
// their trailing spaces.
std::string DescriptionKey(std::string_view recordOrDescription);

// A value as the table writes it: at most four decimals, no trailing zeros ("32.15", "0").
std::string NutrientValueText(double value);
// A value as a person reads it in a column: whole from 100, one decimal from 10, two from 1,
// three below ("2300", "32.2", "1.25", "0.009").
std::string ShownAmount(double value);
// The nutrients a user lists ("sodium,iron", "vitamin_b12_mcg iron"), in the order given;
// nothing, with the first name that is no nutrient in unknown, when one is not.
std::optional<std::vector<size_t>> NutrientsListed(std::string_view list, std::string& unknown);

// The header line and one row's line, each with its line feed.
std::string NutrientHeaderLine();
std::string NutrientRowLine(const NutrientRow& row);
// Whether any value of the row is known.
bool KnowsAny(const NutrientValues& values);

// The values times factor (a portion's grams / 100 from values per 100 g; a new portion's
// share of the old); unknown stays unknown.
NutrientValues Scaled(const NutrientValues& values, double factor);
// Values added up, each part times its factor: a value is unknown when any part's is.
struct NutrientPart {
  const NutrientValues* values;  // nullptr: a food of which nothing is known
  double factor;
};
NutrientValues SumOf(const std::vector<NutrientPart>& parts);

// A line the reader could not take, and why.
struct NutrientProblem {
  long line = 0;
  std::string reason;
};

// A table's lines taken one at a time, for a reader that keeps the rows (NutrientTable) or
// one that only looks at them (food/nutrient_check.h): the header first, then each line a
// row or a problem.
class NutrientLineReader {
 public:
  // Line `line` (from 1) without its line end: the row it holds (its line set), or nothing
  // for the header, a blank line or a line that cannot be taken, whose reason goes to the
  // problems. readBefore says whether a row of a description was taken already (a second
  // one is a problem). Nothing more is taken once the table is unreadable.
  std::optional<NutrientRow> Take(std::string_view content, long line,
                                  const std::function<bool(const std::string&)>& readBefore);
  // The description a row's line holds, as its row would (empty for a line of no row).
  std::string DescriptionOf(std::string_view content) const;
  // Why the whole table cannot be read (its header), or empty.
  const std::string& Unreadable() const { return unreadable_; }
  // The problems met since the last call, in line order (none once the table is unreadable).
  std::vector<NutrientProblem> TakeProblems();

 private:
  void ReadHeader(const std::vector<std::string_view>& cells);

  std::string unreadable_;
  std::vector<NutrientProblem> problems_;
  // Each column's nutrient (an index of kNutrients), or -1 for description, source and
  // columns that are no nutrient.
  std::vector<int> columns_;
  size_t descriptionAt_ = 0;
  size_t sourceAt_ = 0;
};

// The table file at path opened for reading as the readers read it: a named pipe or device
// in its place refused, never waited on. -1 when there is none (exists false) or it cannot be
// read (exists true, why saying why).
int OpenNutrientTable(const std::string& path, bool& exists, std::string& why);

// A nutrient table too large to hold, read a line at a time: of each row only a hash of its
// description, its line, where that starts and a count of the caller's are kept (24-byte
// slots sized once from the table's lines, at most seven eighths full: 27 to 55 bytes a row),
// and a row's line is read again when it is asked for, or to tell apart two descriptions of
// one hash.
class IndexedNutrientTable {
 public:
  struct Slot {
    uint64_t offset = 0;  // where the row's line starts
    uint32_t hash = 0;
    uint32_t line = 0;   // from 2; 0 for an empty slot
    uint32_t foods = 0;  // the caller's count (the foods holding the row's description)
    uint32_t firstFood = 0;
  };

  // The table at path, as NutrientTable reads it: each line that cannot be taken handed to
  // problem as it comes (of no use when Unreadable() ends up set).
  IndexedNutrientTable(const std::string& path,
                       const std::function<void(const NutrientProblem&)>& problem);
  ~IndexedNutrientTable();
  IndexedNutrientTable(const IndexedNutrientTable&) = delete;
  IndexedNutrientTable& operator=(const IndexedNutrientTable&) = delete;

  bool Exists() const { return exists_; }
  // Why the whole table cannot be read; then it holds no row. Empty otherwise.
  const std::string& Unreadable() const { return unreadable_; }
  long Rows() const { return rows_; }

  // The slot of the row of a description (a key); nullptr when there is none.
  Slot* Find(std::string_view description);
  // The row a slot holds, read again; nothing where its line no longer holds it.
  std::optional<NutrientRow> RowAt(const Slot& slot);
  std::string DescriptionAt(const Slot& slot);
  // The line a slot's row was read from, read again without its end; nothing where it cannot
  // be read.
  std::optional<std::string> LineOf(const Slot& slot) { return LineAt(slot.offset); }
  const std::vector<Slot>& Slots() const { return slots_; }

 private:
  // Each line without its end, its number from 1 and where it starts. False, with errno,
  // when the file cannot be read.
  bool EachLine(const std::function<void(std::string_view, long, uint64_t)>& each);
  std::optional<std::string> LineAt(uint64_t offset);
  void Add(const std::string& description, long line, uint64_t offset);

  int fd_ = -1;
  bool exists_ = false;
  std::string unreadable_;
  long rows_ = 0;
  NutrientLineReader reader_;
  std::vector<Slot> slots_;
};

// A nutrient table read whole (a row is some 30 numbers: a table of a food file of any size
// the list shows is a few hundred kilobytes). A missing table is an empty one of which
// Exists() is false; a row that cannot be read counts as missing, and Problems() says why.
class NutrientTable {
 public:
  NutrientTable() = default;
  // The table beside the food file at foodFile.
  static NutrientTable ForFoodFile(const std::string& foodFile);
  // The table of the file at path.
  static NutrientTable FromFile(const std::string& path);
  static NutrientTable FromText(std::string_view text);

  bool Exists() const { return exists_; }
  // Why the whole table cannot be read (its file unreadable, its header without description
  // or source, or naming a column twice): then it holds no row. Empty otherwise.
  const std::string& Unreadable() const { return unreadable_; }
  // Lines that could not be taken (a cell that is no amount, a row of the wrong length, a
  // second row for a description, a header column that is no nutrient), in line order.
  const std::vector<NutrientProblem>& Problems() const { return problems_; }

  // The row of a description (a record, a padded description or a key); nullptr when none.
  const NutrientRow* Find(std::string_view description) const;
  // One value of a food; nothing when it or its row is unknown.
  std::optional<double> Value(std::string_view description, size_t nutrient) const;
  // Every row that was read, in the file's order.
  const std::vector<NutrientRow>& Rows() const { return rows_; }
  // The line a row of Rows() was read from, without its end.
  std::string_view LineOf(const NutrientRow& row) const;
  // The table's bytes as they were read (empty when it did not exist).
  const std::string& Text() const { return text_; }
  // Those bytes without the line of a row of Rows(), every other line as it was.
  std::string TextWithout(const NutrientRow& row) const;

 private:
  void Read(std::string_view text);

  bool exists_ = false;
  std::string unreadable_;
  std::vector<NutrientProblem> problems_;
  std::vector<NutrientRow> rows_;
  std::unordered_map<std::string, size_t> index_;
  std::string text_;
  std::vector<std::pair<size_t, size_t>> lines_;  // each row's line: start and length in text_
};

// The bytes of a table of these rows: the header, then the rows in order.
std::string NutrientTableText(const std::vector<NutrientRow>& rows);

// Puts a table of these rows, or of these bytes, at tablePath through the one safe
// replacement, which refuses to replace a food file (FileReplaceError::Kind::Refused) or
// a file another program holds. Throws FileReplaceError.
void WriteNutrientTable(const std::string& tablePath, const std::vector<NutrientRow>& rows);
void WriteNutrientTable(const std::string& tablePath, std::string_view bytes);

// The records of a food file by their descriptions' keys, each description's in file order.
using RecordsByDescription = std::map<std::string, std::vector<std::string>>;

class FoodFile;

// The records of an open food file whose descriptions' keys are among keys, read in blocks.
// Throws what reading the file throws.
RecordsByDescription FoodsNamed(FoodFile& file, const std::set<std::string>& keys);
// The same of the food file at path; nothing where there is no food file there.
RecordsByDescription FoodsNamed(const std::string& path, const std::set<std::string>& keys);
// The same of records given.
RecordsByDescription FoodsNamed(const std::vector<std::string>& records,
                                const std::set<std::string>& keys);
// The keys of the rows' descriptions.
std::set<std::string> KeysOf(const std::vector<NutrientRow>& rows);

// What a change of a food file writes to its nutrient table: the bytes of the table to put
// in place before the food file changes and of the one once it has; either may be nothing.
struct TableChange {
  std::optional<std::string> before;
  std::optional<std::string> after;
};

// The writes that take the table from `old` to `rows` while the food file goes from the
// foods oldFoods lists to those newFoods lists (both as far as they hold the rows'
// descriptions). A row is kept only where its description names one food of the new file.
// Before the food file changes the table holds only rows that are right for the old file as
// well: a row of a description the old file lacks, or one the old file holds as the same
// records with the same row; the rest follow once the new file is in place. Nothing is
// written where there was no table and no row knows a value.
TableChange PlanTableChange(std::vector<NutrientRow> rows, const NutrientTable& old,
                            const RecordsByDescription& oldFoods,
                            const RecordsByDescription& newFoods);

// The change that takes the row of a description (a record, a padded description or a key)
// out of the table before the food file changes, every other line as it was; nothing when
// the table holds no row of it.
TableChange DroppingRowOf(const NutrientTable& table, std::string_view description);

// Carries out a change of the food file at foodFile with its table: the table's `before`,
// then changeFoodFile, then the table's `after`. When changeFoodFile throws, the table is put
// back as `old` was (removed when there was none) and the exception goes on. Throws
// FileReplaceError for a table that cannot be written.
void ChangeWithNutrientTable(const std::string& foodFile, const NutrientTable& old,
                             const TableChange& change,
                             const std::function<void()>& changeFoodFile);

// The rows of a new food file's table too many to hold: each row handed on with its food's
// record, in the new file's order (no two of one description), once for every pass asked.
using NutrientRowsWithFoods =
    std::function<void(const std::function<void(const NutrientRow&, std::string_view record)>&)>;

// ChangeWithNutrientTable for such rows, writing the tables PlanTableChange would choose, a
// row at a time: the old table is looked up by an IndexedNutrientTable and the old food file
// read in step with the rows (both in description order; an old file out of order, or a row
// out of order, keeps its rows back until the food file has changed, the safe side). The
// rows are asked for up to three times: to plan, to write the table before the food file
// changes and after it. mayWrite is asked once before the first table write: when it says
// no, nothing is written and the result is false. Throws FileReplaceError for a table that
// cannot be written, and what rows and changeFoodFile throw.
bool ChangeWithNutrientRows(const std::string& foodFile, const NutrientRowsWithFoods& rows,
                            const std::function<bool()>& mayWrite,
                            const std::function<void()>& changeFoodFile);

}  // namespace nutrimap
