// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_import.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "base/utf8.h"
#include "food/food_export.h"
#include "food/food_file_settings.h"
#include "food/food_record.h"

namespace nutrimap {

namespace {

// Turns CSV text into fixed-length food records and writes whole food files. Feed gathers text in
// pending_, TakeRows cuts it at line feeds outside quotes, TakeRowText parses each cut, and
// TakeRow appends a record to blocks_ and, where there is one, a nutrient row. Finish has to
// follow the last Feed: it takes an unended last row and sorts the index that VisitSorted walks.
// Fail keeps the problem and drops the foods, and the other steps stop once problem_ is set.
constexpr int kCsvFields = 6;
constexpr std::string_view kFieldList = "(description,kcal,fibre,carbohydrate,fat,protein)";

// A line break ends a row: LF, CRLF, or a CR that closes the text.
bool LineBreakAt(std::string_view text, size_t i) {
  if (text[i] == '\n') return true;
  // A CR with other text after it is no line break and stays in the field.
  return text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n');
}

// Steps over the line break at i (one or two characters).
size_t PastLineBreak(std::string_view text, size_t i) {
  // Holds only where LineBreakAt is true: a CR that has a character after it is then known to be
  // followed by LF.
  return text[i] == '\r' && i + 1 < text.size() ? i + 2 : i + 1;
}

bool IsBlank(std::string_view text) {
  return Trimmed(text, " \t").empty();
}

// A character as the user would recognise it in a message: its UTF-8 text, or its code
// when it is a control character that would not show.
std::string Shown(char32_t cp, std::string_view utf8) {
  if (cp < 32 || (cp >= 127 && cp < 160))
    return "a control character (code " + std::to_string(cp) + ")";
  return "'" + std::string(utf8) + "'";
}

// The same for a code page 437 byte, whose low codes are glyphs on the screen but control
// characters in a file.
std::string Shown(char c) {
  const auto code = static_cast<uint8_t>(c);
  return Shown(code < 32 || code == 127 ? code : Cp437ToUnicode(code),
               Cp437ToUtf8(std::string_view(&c, 1)));
}

// Where the text stops being UTF-8, as the line (the text's first is firstLine) and the
// offending byte.
std::optional<ImportProblem> NotUtf8(std::string_view text, int firstLine) {
  const size_t i = Utf8Length(text);
  if (i == text.size()) return std::nullopt;
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<uint8_t>(text[i]));
  const int line = firstLine + static_cast<int>(std::count(text.begin(), text.begin() + i, '\n'));
  return ImportProblem{
      line, std::string("the input is not UTF-8 text (byte ") + byte + "); save it as UTF-8"};
}

// The first character of a UTF-8 description that no user could type, as the user wrote
// it (not the capital it would be stored as).
std::optional<std::string> UntypableIn(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Char one = DecodeUtf8(utf8.substr(i));
    // At least one byte is taken, so the loop moves on even if decoding reports a length of zero.
    const std::string_view written = utf8.substr(i, std::max<size_t>(one.length, 1));
    i += written.size();
    const std::optional<uint8_t> code = one.code < 0x80
                                            ? std::optional<uint8_t>(static_cast<uint8_t>(one.code))
                                            : UnicodeToCp437(one.code);
    const char capital = code ? static_cast<char>(UpperCase437(*code)) : '\0';
    if (!code || !IsTypableText(std::string_view(&capital, 1))) return Shown(one.code, written);
  }
  return std::nullopt;
}

bool IsHeader(const CsvRow& row) {
  std::string first(Trimmed(row.fields.front(), " \t"));
  for (char& c : first)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // A prefix in either case is enough, so "Description of food" also marks a header.
  return first.starts_with("description");
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The rows of a CSV text whose first line is line firstLine of the input.
CsvParse ParseCsvFrom(std::string_view text, int firstLine) {
  CsvParse out;
  const size_t n = text.size();
  size_t i = 0;
  int line = firstLine;
  while (i < n) {
    CsvRow row;
    row.line = line;
    bool delimited = false;  // a quote or a comma: the row is not blank even if empty
    for (;;) {
      std::string field;
      if (i < n && text[i] == '"') {
        delimited = true;
        // A quoted field can run over many lines, so one left open is reported at the line of its
        // opening quote.
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= n) {
            out.problem = ImportProblem{opened, "a quoted field is not closed"};
            return out;
          }
          if (text[i] == '"') {
            // A doubled quote stands for one: "a ""b""" gives a "b".
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Line feeds inside quotes count too, or the rows after this one would report lines that
          // are too low.
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        // Only a comma, a line break or the end of the text may follow the closing quote; even a
        // space there is refused.
        if (i < n && text[i] != ',' && !LineBreakAt(text, i)) {
          out.problem = ImportProblem{line, "text after the closing quote of a field"};
          return out;
        }
      } else {
        while (i < n && text[i] != ',' && !LineBreakAt(text, i)) {
          if (text[i] == '"') {
            out.problem = ImportProblem{
                line,
                "a quote inside a field that does not start with one (quote the whole "
                "field and double the quote)"};
            return out;
          }
          field += text[i++];
        }
      }
      row.fields.push_back(std::move(field));
      if (i < n && text[i] == ',') {
        // Another field always follows a comma, so "a," at the end of the text gives two fields,
        // the second empty.
        delimited = true;
        ++i;
        continue;
      }
      if (i < n) {
        i = PastLineBreak(text, i);
        ++line;
      }
      break;
    }
    // A line of only spaces and tabs gives no row, but a lone comma or an empty pair of quotes
    // does, and TakeRow then reports it.
    if (delimited || !IsBlank(row.fields.front())) out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace

CsvParse ParseCsv(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return ParseCsvFrom(text, 1);
}

std::string DescriptionFromUtf8(std::string_view utf8) {
  return std::string(Trimmed(UpperCase437(Utf8ToCp437(utf8))));
}

std::optional<std::string> DescriptionProblem(std::string_view description) {
  if (description.empty()) return "the description is empty";
  // Code page 437 holds one character to a byte, so the size is the number of characters; the
  // UTF-8 text could be longer.
  if (description.size() > static_cast<size_t>(kDescriptionLength))
    return "the description has " + std::to_string(description.size()) +
           " characters, more than the 56 that fit";
  for (char c : description)
    if (!IsTypableText(std::string_view(&c, 1)))
      return "the description holds " + Shown(c) + ", which no one could type";
  return std::nullopt;
}

FoodImporter::FoodImporter() = default;
FoodImporter::~FoodImporter() = default;

void FoodImporter::Feed(std::string_view piece) {
  // The test for an empty piece also guards back() below, which needs a character.
  if (problem_ || piece.empty()) return;
  lines_ += std::count(piece.begin(), piece.end(), '\n');
  endsLine_ = piece.back() == '\n';
  pending_.append(piece);
  TakeRows(false);
}

void FoodImporter::Finish() {
  // Finish works once; a second call would otherwise add every food to order_ again.
  if (finished_) return;
  finished_ = true;
  TakeRows(true);
  if (problem_) return;
  if (count_ == 0) {
    // Names the input's last line: a text that ends in its second line feed gives 2, more text
    // after that gives 3, and empty input gives 1.
    const int64_t lines = lines_ + (endsLine_ ? 0 : 1);
    Fail(static_cast<int>(std::clamp<int64_t>(lines, 1, INT32_MAX)), "no food in the input");
    return;
  }
  order_.reserve(count_);
  for (uint32_t n = 0; n < count_; ++n) {
    uint64_t prefix = 0;
    // The first byte ends up highest, so comparing two prefixes as numbers orders them as
    // comparing the eight bytes would.
    for (int k = 0; k < 8; ++k) prefix = (prefix << 8) | static_cast<uint8_t>(RecordAt(n)[k]);
    order_.push_back({prefix, n});
  }
  std::sort(order_.begin(), order_.end(), [this](const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // The records are read only when the prefixes tie. Identical foods compare equal and are all
    // kept.
    return std::memcmp(RecordAt(a.record), RecordAt(b.record), kRecordLength) < 0;
  });
}

void FoodImporter::VisitSorted(const std::function<void(std::string_view)>& visit) const {
  // Visits nothing before Finish or after a problem. The views point into blocks_, so a visitor
  // that keeps a record beyond the importer's life must copy it.
  if (!finished_ || problem_) return;
  for (const SortKey& key : order_) visit(std::string_view(RecordAt(key.record), kRecordLength));
}

const char* FoodImporter::RecordAt(uint32_t n) const {
  // n must be below the number of records stored. Record 8193 is the second of block 1, at byte
  // 80.
  return blocks_[n / kBlockRecords].data() + size_t{n % kBlockRecords} * kRecordLength;
}

void FoodImporter::Fail(int line, std::string reason) {
  problem_ = ImportProblem{line, std::move(reason)};
  // The text being taken is a view into pending_, so callers must return after Fail without
  // reading it again.
  pending_ = {};
  blocks_ = {};
  // Cleared with the blocks, so Count reports no foods from a failed import.
  count_ = 0;
  nutrientRows_ = {};
}

void FoodImporter::TakeRows(bool atEnd) {
  // The byte order mark may arrive split between pieces, so no text is scanned until three bytes
  // are there or the input has ended.
  if (!bomChecked_ && (atEnd || pending_.size() >= kByteOrderMark.size())) {
    if (std::string_view(pending_).starts_with(kByteOrderMark))
      pending_.erase(0, kByteOrderMark.size());
    bomChecked_ = true;
  }
  if (!bomChecked_) return;
  // A row ends at a line feed outside quotes; a doubled quote inside a quoted field turns
  // the state over twice. Every complete row is taken, and the text before it let go.
  size_t start = 0;
  // Resumes where the last call stopped, with quoted_ as it was then; reading a quote twice would
  // turn the state over wrongly.
  for (size_t i = scanned_; i < pending_.size() && !problem_; ++i) {
    if (pending_[i] == '"') quoted_ = !quoted_;
    if (pending_[i] != '\n' || quoted_) continue;
    TakeRowText(std::string_view(pending_).substr(start, i + 1 - start));
    start = i + 1;
  }
  if (problem_) return;
  // A row whose quote was never closed also arrives here, and ParseCsvFrom reports it.
  if (atEnd && start < pending_.size()) {
    TakeRowText(std::string_view(pending_).substr(start));
    start = pending_.size();
  }
  if (problem_) return;
  // What remains has been searched to its end: after "a,1\nb," the row "a,1" is taken, "b," stays
  // and scanned_ becomes 2.
  pending_.erase(0, start);
  scanned_ = pending_.size();
}

void FoodImporter::TakeRowText(std::string_view text) {
  if (auto problem = NotUtf8(text, line_)) return Fail(problem->line, problem->reason);
  const CsvParse parsed = ParseCsvFrom(text, line_);
  if (parsed.problem) return Fail(parsed.problem->line, parsed.problem->reason);
  // Moved on only after the parse, which needs the line on which this text starts. A row spread
  // over three lines moves it by three.
  line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  for (const CsvRow& row : parsed.rows) {
    // Blank lines give no row, so a header may stand below them.
    if (rows_++ == 0 && IsHeader(row)) {
      TakeHeader(row);
      if (problem_) return;
      continue;
    }
    TakeRow(row);
    if (problem_) return;
  }
}

void FoodImporter::TakeHeader(const CsvRow& row) {
  // The one place beyond the nutrients is for the source column, so that a second one is caught as
  // well.
  std::vector<bool> seen(kNutrientCount + 1, false);
  // The first six columns are taken by position, so their names are not checked.
  for (size_t c = kCsvFields; c < row.fields.size(); ++c) {
    const std::string name(Trimmed(row.fields[c], " \t"));
    size_t n = 0;
    while (n < kNutrientCount && kNutrients[n].key != name) ++n;
    if (n == kNutrientCount && name != "source")
      return Fail(row.line, "column \"" + name + "\" is neither source nor a nutrient (sodium_mg)");
    if (seen[n]) return Fail(row.line, "two columns " + name);
    seen[n] = true;
    extras_.push_back(n == kNutrientCount ? kSourceColumn : n);
  }
}

void FoodImporter::TakeRow(const CsvRow& row) {
  const int found = static_cast<int>(row.fields.size());
  // Each row needs exactly this many fields: a header adding source and one nutrient makes it 8.
  const int wanted = kCsvFields + static_cast<int>(extras_.size());
  const std::string fieldList =
      extras_.empty() ? std::string(kFieldList) : "(as the header names them)";
  if (found < wanted)
    return Fail(row.line, "missing field: " + std::to_string(found) + " of the " +
                              std::to_string(wanted) + " fields " + fieldList);
  if (found > wanted)
    return Fail(row.line, "extra field: " + std::to_string(found) + " fields where " +
                              std::to_string(wanted) + " are expected " + fieldList);
  // The ' an export put before a description a spreadsheet would take for a formula.
  const std::string text(CsvText(row.fields[0]));
  // Looked for before the conversion, so that the message can show the character as it was
  // written.
  if (auto written = UntypableIn(text))
    return Fail(row.line, "the description holds " + *written + ", which no one could type");
  const std::string description = DescriptionFromUtf8(text);
  if (auto problem = DescriptionProblem(description)) return Fail(row.line, *problem);
  std::array<double, 5> values{};
  for (size_t k = 0; k < values.size(); ++k) {
    const std::string& field = row.fields[k + 1];
    // Rounding a value to its column needs no decimal past the third.
    const std::optional<int64_t> value = ReadWholeTextThousandths(field);
    const std::string name(kFoodColumnNames[k]);
    if (!value) {
      if (IsBlank(field)) return Fail(row.line, name + " is empty");
      return Fail(row.line, name + " \"" + field + "\" is not a decimal number");
    }
    // Back from whole thousandths: 12.5 was read as 12500.
    values[k] = static_cast<double>(*value) / 1000;
  }
  const WorkedRecord built = FoodRecordFor(description, values);
  if (built.problem) return Fail(row.line, *built.problem);
  if (!extras_.empty()) {
    // The key comes from the finished record, so it belongs to the description as stored, not as
    // typed.
    NutrientRow nutrients{DescriptionKey(built.record), "", {}};
    for (size_t c = 0; c < extras_.size(); ++c) {
      const std::string_view cell = Trimmed(row.fields[kCsvFields + c], " \t");
      if (extras_[c] == kSourceColumn) {
        nutrients.source = std::string(cell);
        continue;
      }
      if (cell.empty()) continue;
      const std::optional<double> value = ParseDecimal(cell);
      if (!value)
        return Fail(row.line, std::string(kNutrients[extras_[c]].key) + " \"" + std::string(cell) +
                                  "\" is not a decimal number");
      nutrients.values[extras_[c]] = *value;
    }
    // A source alone keeps the row, while a food with nothing in these cells adds none.
    if (!nutrients.source.empty() || KnowsAny(nutrients.values)) {
      if (nutrients.source.empty()) nutrients.source = std::string(kSourceCsv);
      nutrientRows_.push_back(std::move(nutrients));
    }
  }
  // Tested before the food is added, so count_ cannot wrap round to zero.
  if (count_ == kMostFoods) return Fail(row.line, "more foods than one import takes");
  // A new block starts at food 0, 8192, 16384 and so on, with its full size reserved so that
  // appending does not move it.
  if (count_ % kBlockRecords == 0) {
    blocks_.emplace_back();
    blocks_.back().reserve(size_t{kBlockRecords} * kRecordLength);
  }
  // RecordAt finds records by multiplying, so each one appended has to be exactly kRecordLength
  // bytes.
  blocks_.back() += built.record;
  ++count_;
}

FoodImport ImportFoods(std::string_view csv) {
  FoodImporter importer;
  importer.Feed(csv);
  importer.Finish();
  FoodImport out;
  out.problem = importer.Problem();
  // After a problem nothing is visited, so records stays empty.
  importer.VisitSorted([&out](std::string_view record) { out.records.emplace_back(record); });
  return out;
}

bool RecordBefore(std::string_view a, std::string_view b) {
  // A plain char may be signed, which would put the marker's code 176 before the letters instead
  // of after them.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

void SortFoodRecords(std::vector<std::string>& records) {
  std::sort(records.begin(), records.end(), RecordBefore);
}

std::string FoodFileBytes(const std::vector<std::string>& records) {
  std::string bytes;
  // The extra record is the marker, which is as long as a food. The records are not sorted here.
  bytes.reserve((records.size() + 1) * kRecordLength);
  for (const std::string& record : records) bytes += record;
  bytes += EndMarker;
  return bytes;
}

void ReplaceFoodFile(const std::string& path, bool replace,
                     const std::function<void(FileReplacement&)>& write,
                     const TargetChecks& checks) {
  try {
    FileReplacement file(
        path, replace ? FileReplacement::Existing::Replace : FileReplacement::Existing::Refuse,
        FileCalls{}, checks);
    write(file);
    // Commit comes last, so a write that throws never reaches it.
    file.Commit();
  } catch (const FileReplaceError& failure) {
    // Only replacement failures change type; anything else thrown by write passes through as it
    // is.
    throw FoodWriteError(failure);
  }
}

void WriteFoodFile(const std::string& path, std::string_view bytes, bool replace) {
  ReplaceFoodFile(path, replace, [bytes](FileReplacement& file) { file.Write(bytes); });
}

}  // namespace nutrimap
