// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// check NUTRDB: food_check's findings, one line each with the record they concern, as they
// come: the first N of each kind (--first), the rest of a kind counted in one line, and the
// count of them all. Nothing is held but the counts, whatever the file's size. Never a
// refusal: status 0 whatever it finds, 1 only when the file cannot be read or is a diet.
#include "kit/check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "base/char_sets.h"
#include "base/cp437.h"
#include "food/food_check.h"
#include "food/food_file.h"
#include "food/nutrient_check.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

// The findings of each kind shown when --first is not given.
constexpr long kFirstShown = 10;
// Beyond this many of a kind, every one is shown anyway: no file holds more records.
constexpr long kMostShown = 1'000'000'000;

// --first's value: a whole number from 0; nothing for anything else.
std::optional<long> ShownOf(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long shown = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    shown = shown * 10 + (c - '0');
  }
  return std::min(shown, kMostShown);
}

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kCheck;
  const auto a = CommandArguments(self, args, 1, 1, io);
  if (!a) return kUsage;
  const std::string& path = a->rest[0];
  long shown = kFirstShown;
  if (const std::string* first = a->Value("--first")) {
    const std::optional<long> given = ShownOf(*first);
    if (!given) return UsageError(self, "--first takes a whole number, not " + *first, io);
    shown = *given;
  }
  // Names and texts go to a terminal: a control byte (the zero bytes of a sparse file, an
  // escape in a name) is shown escaped, never sent as it is.
  const std::string shownPath = Printable(path);
  std::array<long, kCheckKinds> counts{};
  FoodCheck check;
  // A diet given for the food file is named as one, on the descriptor the check reads: its
  // lines would otherwise read as damaged records, one warning each.
  try {
    check = CheckFoodFile(
        path,
        [&](const CheckFinding& finding) {
          if (++counts[static_cast<size_t>(finding.kind)] > shown) return;
          io.out << shownPath << ": ";
          if (finding.record > 0) io.out << "record " << finding.record << ": ";
          if (!finding.description.empty())
            io.out << Printable(Cp437ToUtf8(finding.description)) << ": ";
          io.out << Printable(finding.what) << "\n";
        },
        NotAFoodFile);
  } catch (const FoodFileError& error) {
    return Failure(self, path, ReasonOf(error, path), io);
  }
  long found = 0;
  for (size_t kind = 0; kind < kCheckKinds; ++kind) {
    found += counts[kind];
    if (counts[kind] > shown)
      io.out << shownPath << ": "
             << Counted(counts[kind] - shown, "more " + std::string(kCheckKindNames[kind].one),
                        "more " + std::string(kCheckKindNames[kind].many))
             << "\n";
  }
  NutrientCheck nutrients;
  try {
    nutrients = CheckNutrientTable(path);
  } catch (const FoodFileError&) {
    // A food file NUTRIMAP cannot open: the findings above say why; no food takes a row.
  }
  const std::string table = Printable(NutrientTablePath(path));
  for (const NutrientFinding& finding : nutrients.findings) {
    io.out << (finding.line > 0 || finding.record == 0 ? table : shownPath) << ": ";
    if (finding.line > 0) io.out << "line " << finding.line << ": ";
    if (finding.record > 0) io.out << "record " << finding.record << ": ";
    if (!finding.description.empty()) io.out << Printable(Cp437ToUtf8(finding.description)) << ": ";
    io.out << Printable(finding.what) << "\n";
  }
  const long warnings = found + static_cast<long>(nutrients.findings.size());
  io.out << shownPath << ": " << FoodCount(check.foods) << ", "
         << Counted(warnings, "warning", "warnings");
  if (nutrients.exists)
    io.out << "; " << table << ": " << Counted(static_cast<long>(nutrients.rows), "row", "rows");
  io.out << "\n";
  return kDone;
}

}  // namespace

constexpr Option kOptions[] = {
    {"--first", "N",
     "show the first N warnings of each kind and count the rest (10 when not given)"},
};

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food};

constexpr Command kCheck = {
    "check",
    "warn of what in a food file NUTRIMAP would trip on, and of unlikely energy values",
    "usage: nutrimap-kit check NUTRDB [--first N]\n",
    "Reads the food file NUTRDB without changing it and warns, one line each, of what\n"
    "NUTRIMAP would trip on: no end-of-data marker, bytes that make no whole record, foods\n"
    "out of order, two foods differing only in a portion that gives no weight (\"(1 CUP,\n"
    "132G)\" beside \"(40G)\" is a choice), characters no one can type,\n"
    "values not written as NUTRIMAP writes them, foods past the list's 2,499; and of foods\n"
    "whose kcal are more than 25% (and 5 kcal) away from 4 kcal a gram of protein and\n"
    "carbohydrate and 9 of fat. Spirits, cocoa, spices and bran are right to differ: the\n"
    "warnings are for a reader to judge. With a nutrient table beside NUTRDB\n"
    "(NUTRDB.nutrients) it warns too of its lines that cannot be read, rows whose food\n"
    "NUTRDB does not hold, descriptions two foods share, and foods without a row (each kind\n"
    "listed up to 20, then counted). Of each kind of warning of the foods it shows the\n"
    "first 10 (--first N), as it comes to them, and then counts the rest. Status 0 whatever\n"
    "it finds; 1 when NUTRDB cannot be read or is a diet.\n",
    kOptions,
    "Example:\n"
    "  nutrimap-kit check NUTRDB\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
