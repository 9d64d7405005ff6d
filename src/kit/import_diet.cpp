// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// import-diet NUTRDB DAY.csv OUT.DIE: each quantity,description line (quantity_lines) becomes
// a diet line, the food's record copied as adding it on the screen copies it, and the diet
// is written as a save writes it.
#include "kit/import_diet.h"

#include <ostream>

#include "base/number_text.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "kit/quantity_lines.h"
#include "platform/write_target.h"

namespace nutrimap::kit {
namespace {

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kImportDiet;
  const auto a = CommandArguments(self, args, 3, 3, io);
  if (!a) return kUsage;
  const std::string& foods = a->rest[0];
  const std::string& day = a->rest[1];
  const std::string& out = a->rest[2];
  std::string csv;
  if (const auto problem = ReadAll(day, csv, io)) return Failure(self, day, *problem, io);
  QuantityLines read;
  try {
    FoodFile file;
    file.Open(foods, FoodFile::Sharing::Shared, FoodFile::Access::ReadOnly);
    read = ReadQuantityLines(csv, file);
  } catch (const FoodFileError& error) {
    return Failure(self, foods, ReasonOf(error, foods), io);
  }
  if (read.problem) return Failure(self, day, *read.problem, io);
  if (read.lines.empty()) return Failure(self, day, "the day has no line", io);
  if (read.lines.size() > size_t{kShownSlots})
    return Failure(
        self, day,
        "line " + std::to_string(read.lines[kShownSlots].line) + ": a diet holds at most 20 lines",
        io);
  DietState diet;
  for (size_t i = 0; i < read.lines.size(); ++i) {
    const QuantityLine& line = read.lines[i];
    if (line.quantity % 1000 != 0)
      return Failure(self, day,
                     "line " + std::to_string(line.line) +
                         ": a diet line holds a whole number of portions (1 to 9999)",
                     io);
    diet.DietList[i] = NormalisedNumberText(std::to_string(line.quantity / 1000), 4) + line.record;
  }
  // Never onto a food file or a file a NUTRIMAP holds: the replacement checks the very file.
  const std::string bytes = DietFileBytes(diet);
  if (WriteWhole(
          self, out, [&bytes](const Sink& sink) { sink(bytes); }, a->Has("--force"),
          FoodFileChecks("a diet"), io) != kDone)
    return kFailed;
  io.out << read.lines.size() << (read.lines.size() == 1 ? " diet line" : " diet lines")
         << " written to " << Printable(out) << "\n";
  return kDone;
}

constexpr Option kOptions[] = {
    {"--force", "", "replace an existing OUT.DIE"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Food, Files::Csv, Files::Any};

constexpr Command kImportDiet = {
    "import-diet",
    "make a diet file from a spreadsheet's quantity,description lines",
    "usage: nutrimap-kit import-diet [--force] NUTRDB DAY.csv OUT.DIE\n",
    "Makes the diet file OUT.DIE from DAY.csv: one diet line for each quantity,description\n"
    "line (at most 20; a header line \"quantity,...\" is skipped, and so is the rest of what\n"
    "export-diet writes, so its files come back as they were), each quantity a whole number\n"
    "of portions and each description a food of NUTRDB, whose record the line copies. The\n"
    "first line that cannot be taken is told with its reason, and nothing is written.\n",
    kOptions,
    "Example (a week planned in a spreadsheet, a CSV file a day):\n"
    "  for day in MON TUE WED; do\n"
    "    nutrimap-kit import-diet NUTRDB $day.csv $day.DIE\n"
    "  done\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
