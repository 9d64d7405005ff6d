// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit/usda.h"

#include "kit/table_import.h"

namespace nutrimap::kit {
namespace {

// Defines the usda command by joining its help texts, options and run function in one Command. The
// run passes kUsda to RunTableImport with the shipped source, so options are parsed from this
// command's own list and errors are reported under its name.
int RunUsda(const std::vector<std::string>& args, CommandIo& io) {
  return RunTableImport(kUsda, TableSource::Shipped, args, io);
}

// Its one argument, for the completion: the food file it writes, any name.
constexpr Files kOperands[] = {Files::Any};

}  // namespace

// RunUsda can name this object before its definition because usda.h declares it extern. That
// declaration also gives the constant external linkage, which a const at namespace scope otherwise
// lacks.
const Command kUsda = {
    "usda",
    "a food file from the whole USDA table (SR28) the program ships",
    "usage: nutrimap-kit usda [OUT] [--portion household|100g] [--group LIST] [--words WORDS]\n"
    "                         [--limit N] [--force] [--table FILE]\n",
    "Writes the food file OUT (NUTRDB when not named) from the 8,790 foods of USDA's Standard\n"
    "Reference, release 28, by the rules of the bundled food file: without options it is the\n"
    "bundled NUTRDB. The options choose other foods or portions.\n",
    kUsdaOptions,
    "Examples:\n"
    "  nutrimap-kit usda FISH --group 15                 only fish and shellfish\n"
    "  nutrimap-kit usda VEG --group -05,-07,-10,-13,-15,-17   no meat or fish\n"
    "  nutrimap-kit usda PER100G --portion 100g          every food per 100 g\n",
    RunUsda,
    kOperands,
};

}  // namespace nutrimap::kit
