// check NUTRDB: food_check's findings, one line each with the record they concern, and a
// count. Never a refusal: status 0 whatever it finds, 1 only when the file cannot be read.
#include "kit/check.h"

#include <ostream>

#include "base/cp437.h"
#include "food/food_check.h"
#include "food/food_file.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kCheck;
  const auto a = CommandArguments(self, args, 1, 1, io);
  if (!a) return kUsage;
  const std::string& path = a->rest[0];
  FoodCheck check;
  try {
    check = CheckFoodFile(path);
  } catch (const FoodFileError& error) {
    return Failure(self, path, ReasonOf(error, path), io);
  }
  for (const CheckFinding& finding : check.findings) {
    io.out << path << ": ";
    if (finding.record > 0) io.out << "record " << finding.record << ": ";
    if (!finding.description.empty()) io.out << Cp437ToUtf8(finding.description) << ": ";
    io.out << finding.what << "\n";
  }
  const size_t warnings = check.findings.size();
  io.out << path << ": " << FoodCount(check.foods) << ", " << warnings
         << (warnings == 1 ? " warning" : " warnings") << "\n";
  return kDone;
}

}  // namespace

constexpr Command kCheck = {
    "check",
    "warn of what in a food file NUTRIMAP would trip on, and of unlikely energy values",
    "usage: nutrimap-kit check NUTRDB\n",
    "Reads the food file NUTRDB without changing it and warns, one line each, of what\n"
    "NUTRIMAP would trip on: no end-of-data marker, bytes that make no whole record, foods\n"
    "out of order, two foods differing only in a portion that gives no weight (\"(1 CUP,\n"
    "132G)\" beside \"(40G)\" is a choice), characters no one can type,\n"
    "values not written as NUTRIMAP writes them, foods past the list's 2,499; and of foods\n"
    "whose kcal are more than 25% (and 5 kcal) away from 4 kcal a gram of protein and\n"
    "carbohydrate and 9 of fat. Spirits, cocoa, spices and bran are right to differ: the\n"
    "warnings are for a reader to judge. Status 0 whatever it finds.\n",
    {},
    "Example:\n"
    "  nutrimap-kit check NUTRDB\n",
    Run,
};

}  // namespace nutrimap::kit
