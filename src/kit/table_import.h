// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Food files made from a food table of another source: `import --from sr|off` and `usda`
// share their options (declared here) and their run. The table's foods are chosen, portioned
// and described by src/tables/ (the rules of the bundled database); this module parses the
// command line, reads the table's files and writes the food file through the one writer of
// whole food files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/command.h"

namespace nutrimap::kit {

// The choices of the table's foods, the same for usda and import --from.
inline constexpr Option kPortionOption = {
    "--portion", "household|100g",
    "each food's portion: the household measure a person counts in whose values fit the "
    "columns, else 100 g (household); or 100 g"};
inline constexpr Option kGroupOption = {
    "--group", "LIST", "USDA food groups to take (15) or leave out (-05), by commas", true};
inline constexpr Option kWordsOption = {
    "--words", "WORDS",
    "only foods whose description holds every word, anywhere, in any of its spellings (sweet "
    "finds SWT, oatmeal OATS)",
    true};
inline constexpr Option kLimitOption = {"--limit", "N",
                                        "the first N foods of the ranking (2400 when not given)"};

inline constexpr Option kUsdaOptions[] = {
    kPortionOption,
    kGroupOption,
    kWordsOption,
    kLimitOption,
    {"--force", "", "replace an existing file; write more than 2,499 foods"},
    {"--table", "FILE", "another compact table than the one installed", false, Files::Any},
};

inline constexpr Option kImportOptions[] = {
    {"--force", "", "replace an existing NUTRDB; write more foods than the list shows (2,499)"},
    {"--from", "sr|off", "the foods of a published food table (sr or off) instead of CSV"},
    kPortionOption,
    kGroupOption,
    kWordsOption,
    kLimitOption,
    {"--skip-bad", "", "leave the table's damaged lines out, counted, instead of refusing it"},
};

// Where a table's foods come from.
enum class TableSource {
  SrAscii,        // ABBREV.txt (WEIGHT.txt beside it, or a folder holding both)
  OpenFoodFacts,  // a tab-separated export
  Shipped,        // the compact USDA table installed beside the bundled NUTRDB
};

// Runs the command over its arguments without the source's own (for import: NUTRDB SOURCE
// and the options; for usda: [OUT] and the options).
int RunTableImport(const Command& command, TableSource source, const std::vector<std::string>& args,
                   CommandIo& io);

// import's --from FORMAT (sr or off) among its arguments: runs that import and gives its
// status; nothing where the arguments name no --from (an import of the program's CSV).
std::optional<int> RunImportFrom(const Command& import, const std::vector<std::string>& args,
                                 CommandIo& io);

// The words of an option's value (--words, --group), split at commas and spaces.
std::vector<std::string> ListOf(const std::string& text);

// The compact USDA table that the program installs beside the bundled NUTRDB, found from
// where the running program is (installed, or in its build folder); empty when none is.
std::string ShippedUsdaTable();

}  // namespace nutrimap::kit
