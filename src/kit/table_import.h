// Food files made from a food table of another source: `import --from sr|off` and `usda`
// share their options and their run here. The table's foods are chosen, portioned and
// described by src/tables/ (the rules of the bundled database); this module parses the
// command line, reads the table's files and writes the food file through the one writer of
// whole food files.
//
//   --portion household|100g  each food's portion: its first household measure whose
//                             values fit the columns (else 100 g), or 100 g
//   --group LIST              USDA groups to take (15) and to leave out (-05), by commas
//   --words WORDS             only foods whose description holds every word
//   --limit N                 keep the first N of the ranking (2,400 when not given)
//   --force                   replace an existing file, and write more than 2,499 foods
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/command.h"

namespace nutrimap::kit {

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

// The compact USDA table that the program installs beside the bundled NUTRDB, found from
// where the running program is (installed, or in its build folder); empty when none is.
std::string ShippedUsdaTable();

}  // namespace nutrimap::kit
