// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit/table_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

#include "base/char_sets.h"
#include "base/thousandths.h"
#include "food/food_file.h"
#include "food/food_import.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "platform/bundled_data.h"
#include "tables/off_table.h"
#include "tables/select.h"
#include "tables/sr_table.h"

namespace nutrimap::kit {

namespace {

// Turns a published food table into a food file, for both the usda command and import --from.
// RunTableImport drives it: Parse turns the arguments into a Request, ReadSources turns the
// table's text into foods, tables::RecordsOf picks the records, and WriteFoodsWithNutrients writes
// them last, so a refusal at an earlier step leaves the output as it was. The helpers hand
// problems back as text, where empty means success, and RunTableImport turns them into messages
// and an exit status.
constexpr std::string_view kShippedTableName = "usda-sr28.table";

struct Request {
  std::vector<std::string> files;  // the food file, then the source's files
  tables::Choice choice;
  size_t limit = tables::kMaxFoods;
  bool force = false;
  bool skipBad = false;  // damaged lines of the table left out and counted, not refused
  std::string table;     // the shipped table's path, for usda
};

// An optional minus, then exactly two digits: "15" and "-05" pass, "5" and "015" do not. The size
// is compared first, so both index reads stay inside the string.
bool IsGroup(const std::string& group) {
  const size_t digits = group.starts_with("-") ? 1 : 0;
  return group.size() == digits + 2 && IsDigit(group[digits]) && IsDigit(group[digits + 1]);
}

// The request, or the usage error to state.
struct Parsed {
  Request request;
  // Empty when the arguments are good. Otherwise the request beside it is filled only as far as
  // parsing got and is not to be used.
  std::string problem;
};
Parsed Parse(const Command& command, const std::vector<std::string>& args, TableSource source) {
  Parsed out;
  Request& request = out.request;
  ArgumentsParse parse = ParseArguments(args, command.options);
  if (parse.problem) return {request, *parse.problem};
  const Arguments& given = parse.arguments;
  request.force = given.Has("--force");
  request.skipBad = given.Has("--skip-bad");
  if (const std::string* portion = given.Value("--portion")) {
    if (*portion != "household" && *portion != "100g")
      return {request, "--portion is household or 100g, not " + *portion};
    request.choice.portion =
        *portion == "100g" ? tables::PortionRule::Hundred : tables::PortionRule::Household;
  }
  for (const std::string& value : given.All("--group")) {
    // The test sits inside the loop, so Open Food Facts is refused only when --group was really
    // given.
    if (source == TableSource::OpenFoodFacts)
      return {request, "--group chooses USDA food groups, which Open Food Facts lacks"};
    // The option may be repeated and each value may hold several groups: "-05,-07" followed by
    // "15" adds three entries, in that order.
    for (const std::string& group : ListOf(value)) {
      if (!IsGroup(group)) return {request, "--group takes two-digit groups, not " + group};
      request.choice.groups.push_back(group);
    }
  }
  for (const std::string& value : given.All("--words"))
    for (const std::string& word : ListOf(value)) request.choice.words.push_back(word);
  if (const std::string* value = given.Value("--limit")) {
    const std::optional<double> limit = ParseDecimal(*value);
    // The test for less than 1 comes first, so a negative number is refused before the conversion
    // to an unsigned type. Comparing with the converted value then refuses fractions: 2.5 becomes
    // 2 and differs.
    if (!limit || *limit < 1 || *limit != static_cast<double>(static_cast<size_t>(*limit)))
      return {request, "--limit takes a whole number of foods, not " + *value};
    request.limit = static_cast<size_t>(*limit);
  }
  if (const std::string* table = given.Value("--table")) request.table = *table;
  request.files = given.rest;
  const size_t wanted = source == TableSource::Shipped ? 1 : 2;
  // The default name goes in before the count is checked, so usda with no operand passes as one
  // file, while two operands are still refused.
  if (source == TableSource::Shipped && request.files.empty()) request.files.push_back("NUTRDB");
  if (request.files.size() != wanted)
    return {request, source == TableSource::Shipped ? "one food file at most"
                                                    : "a food file and a table to read"};
  request.choice.usda = source != TableSource::OpenFoodFacts;
  return out;
}

// A path that cannot be examined counts as no folder; ReadSources then treats it as a file, and
// reading it reports the problem.
bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The file of the table the failure names and the foods read, or the failure.
struct Sources {
  std::vector<tables::SourceFood> foods;
  // The name that messages give. ReadSources moves it along with its work, so on failure it is the
  // file being read at that moment.
  std::string file;
  std::string problem;
  tables::BadLines bad;         // of the table
  tables::BadLines badWeights;  // of WEIGHT.txt
};

Sources ReadSources(TableSource source, const Request& request, CommandIo& io) {
  Sources out;
  std::string path = source == TableSource::Shipped ? request.table : request.files[1];
  std::string weights;
  if (source == TableSource::SrAscii) {
    // A folder holds ABBREV.txt and WEIGHT.txt; beside an ABBREV.txt, WEIGHT.txt is used where
    // it is.
    const std::string folder = IsFolder(path) ? path + "/"
                               : path.rfind('/') == std::string::npos
                                   ? std::string()
                                   : path.substr(0, path.rfind('/') + 1);
    // The folder is worked out above, while path is still what the user typed. "sr/ABBREV.txt"
    // gives "sr/", and a bare "ABBREV.txt" gives an empty prefix, so WEIGHT.txt is looked for in
    // the current directory.
    if (IsFolder(path)) path = folder + "ABBREV.txt";
    if (Exists(folder + "WEIGHT.txt")) weights = folder + "WEIGHT.txt";
  }
  out.file = path;
  std::string table;
  if (const auto problem = ReadAll(path, table, io)) {
    out.problem = *problem;
    return out;
  }
  // A null pointer asks the reader to refuse a damaged line; a pointer has it leave such lines out
  // and count them here.
  tables::BadLines* skip = request.skipBad ? &out.bad : nullptr;
  try {
    if (source == TableSource::OpenFoodFacts) {
      out.foods = tables::ReadOffTable(table, skip).foods;
    } else if (source == TableSource::Shipped) {
      out.foods = tables::ReadCompactTable(table);
    } else {
      out.foods = tables::ReadSrAbbrev(table, skip);
      if (!weights.empty()) {
        // From here to the reset below, a failed read or a TableError belongs to WEIGHT.txt.
        // Afterwards the name returns to the main table, which the closing summary and the
        // damaged-line warning state.
        out.file = weights;
        std::string measures;
        if (const auto problem = ReadAll(weights, measures, io)) {
          out.problem = *problem;
          return out;
        }
        tables::TakeWeights(out.foods, tables::ReadSrWeights(
                                           measures, request.skipBad ? &out.badWeights : nullptr));
        out.file = path;
      }
    }
  } catch (const tables::TableError& error) {
    out.problem = error.message;
  }
  return out;
}

// What the nutrient table beside out now knows: how many foods have each nutrient.
void NutrientsWritten(const std::string& out, const std::vector<NutrientRow>& rows, CommandIo& io) {
  size_t complete = 0;
  size_t none = 0;
  for (const NutrientRow& row : rows) {
    size_t known = 0;
    for (const auto& value : row.values) known += value.has_value();
    // Each comparison adds 0 or 1. Of 10 rows with 6 complete and 1 empty, the remaining 3 are
    // reported as having some.
    complete += known == kNutrientCount;
    none += known == 0;
  }
  // A table that gives none (an ABBREV.txt of another release than 28) makes no file.
  if (!NutrientTable::ForFoodFile(out).Exists()) {
    io.out << "no nutrient table written: the table gives no nutrients beyond the five\n";
    return;
  }
  io.out << "nutrients in " << NutrientTablePath(out) << ": "
         << Counted(static_cast<long>(complete), "food", "foods") << " with all " << kNutrientCount
         << ", "
         << Counted(static_cast<long>(rows.size() - complete - none), "with some", "with some")
         << ", " << Counted(static_cast<long>(none), "with none", "with none") << "\n";
}

}  // namespace

std::vector<std::string> ListOf(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  // The added comma ends the last item, so no separate step is needed after the loop. Empty items
  // are dropped: "sweet,, corn" gives two words, and a blank text gives none.
  for (char c : text + ",") {
    if (c == ',' || c == ' ') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  return items;
}

std::string ShippedUsdaTable() {
  const auto table = BundledFile(kShippedTableName);
  return table ? table->string() : std::string();
}

// Checks run from cheapest to dearest: arguments, table file, foods chosen, size of the result,
// and only then the write.
int RunTableImport(const Command& command, TableSource source, const std::vector<std::string>& args,
                   CommandIo& io) {
  Parsed parsed = Parse(command, args, source);
  if (!parsed.problem.empty()) return UsageError(command, parsed.problem, io);
  Request& request = parsed.request;
  // The installed table is looked up only when --table names no other, so the command also works
  // without it.
  if (source == TableSource::Shipped && request.table.empty()) {
    request.table = ShippedUsdaTable();
    if (request.table.empty())
      return Failure(command, std::string(kShippedTableName),
                     "not installed beside the bundled NUTRDB (--table names another)", io);
  }
  const std::string& out = request.files[0];
  const Sources sources = ReadSources(source, request, io);
  if (!sources.problem.empty()) return Failure(command, sources.file, sources.problem, io);
  // Goes to the error stream, so standard output keeps only the result. It is reached only after
  // the whole table was read; a failed read reports its own problem instead.
  const auto warnBad = [&](const tables::BadLines& bad, const std::string& file) {
    if (bad.count == 0) return;
    io.err << "nutrimap-kit " << command.name << ": warning: " << Printable(file) << ": "
           << Counted(bad.count, "damaged line", "damaged lines")
           << " left out (the first: " << Printable(bad.first) << ")\n";
  };
  warnBad(sources.bad, sources.file);
  warnBad(sources.badWeights, "WEIGHT.txt");

  const tables::TableRecords chosen =
      tables::RecordsOf(sources.foods, request.choice, request.limit);
  if (chosen.records.empty())
    return Failure(command, sources.file, "no food of the table is what was asked for", io);
  // A result of exactly kListReach foods still passes. The same --force also goes to the writer
  // below, so giving it for a long list permits replacing an existing file too.
  if (chosen.records.size() > static_cast<size_t>(kListReach) && !request.force)
    return Failure(command, out,
                   FoodCount(static_cast<long>(chosen.records.size())) +
                       ", more than NUTRIMAP's list shows (" + ListReachText() +
                       "); --force writes them",
                   io);
  // The replacements check and lock the files they replace.
  if (const auto failure = WriteFoodsWithNutrients(out, request.force, chosen.records, chosen.rows))
    return Failed(command, *failure, io);
  io.out << FoodCount(static_cast<long>(chosen.records.size())) << " written to " << Printable(out)
         << " (of " << FoodCount(static_cast<long>(chosen.eligible)) << " to choose from in "
         << Printable(sources.file) << ")\n";
  NutrientsWritten(out, chosen.rows, io);
  return kDone;
}

std::optional<int> RunImportFrom(const Command& import, const std::vector<std::string>& args,
                                 CommandIo& io) {
  const auto from = std::find(args.begin(), args.end(), "--from");
  // Nothing, rather than a status, tells the caller that no table import was asked for and none
  // has run.
  if (from == args.end()) return std::nullopt;
  // This must come before the value is read and before from + 2 is formed, since both reach past a
  // --from that ends the arguments.
  if (from + 1 == args.end()) return UsageError(import, "--from needs a value: sr or off", io);
  const std::string& format = *(from + 1);
  if (format != "sr" && format != "off")
    return UsageError(import, "--from is sr or off, not " + format, io);
  // Cuts out the option and its value, keeping the order of the rest: "NUTRDB --from sr
  // ABBREV.txt" becomes "NUTRDB ABBREV.txt", the two operands Parse expects.
  std::vector<std::string> rest(args.begin(), from);
  rest.insert(rest.end(), from + 2, args.end());
  return RunTableImport(import, format == "sr" ? TableSource::SrAscii : TableSource::OpenFoodFacts,
                        rest, io);
}

}  // namespace nutrimap::kit
