// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// export-diet NAME.DIE [OUT.csv]: the lines the DIETFILE screen would show for the file,
// each with its products, and the totals (diet_export).
#include "kit/export_diet.h"

#include <ostream>

#include "diet/diet_export.h"
#include "diet/diet_list.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kExportDiet;
  const auto a = CommandArguments(self, args, 1, 2, io);
  if (!a) return kUsage;
  const std::vector<std::string>& rest = a->rest;
  if (rest[0] == "-") return UsageError(self, "the diet file must be a file", io);
  DietState diet;
  if (const auto problem = ReadDietInput(rest[0], diet, io))
    return Failure(self, rest[0], *problem, io);
  const DietExport exported = DietCsv(diet);
  const std::string count = Counted(static_cast<long>(exported.lines), "diet line", "diet lines");
  return WriteExport(self, rest[0], rest.size() == 2 ? &rest[1] : nullptr, exported.csv,
                     a->Has("--force"), count, io);
}

constexpr Option kOptions[] = {
    {"--force", "", "replace an existing OUT.csv"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Diet, Files::Csv};

constexpr Command kExportDiet = {
    "export-diet",
    "take a diet file's lines and totals out as CSV",
    "usage: nutrimap-kit export-diet [--force] NAME.DIE [OUT.csv]\n",
    "Writes the lines the DIETFILE screen would show for the diet file, each with its\n"
    "quantity, food, values per portion and their products, then a row of totals equal to\n"
    "the thousandth to the screen's, as CSV to OUT.csv or standard output.\n",
    kOptions,
    "Examples (a diet's lines to a file; its totals alone, on the screen):\n"
    "  nutrimap-kit export-diet LUNCH.DIE lunch.csv\n"
    "  nutrimap-kit export-diet LUNCH.DIE | tail -n 1\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
