// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// shop [--csv] DIET.DIE...: the diets' shopping list (diet_shop), as text or CSV.
#include "kit/shop.h"

#include <cstdint>
#include <iomanip>
#include <ostream>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "diet/diet_list.h"
#include "diet/diet_shop.h"
#include "food/food_export.h"
#include "food/food_record.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"

namespace nutrimap::kit {
namespace {

// Pads a short description with spaces and cuts a long one, so DescriptionField is handed exactly
// kDescriptionLength bytes whatever the item holds.
std::string CsvDescription(const std::string& description) {
  std::string record = description;
  record.resize(kDescriptionLength, ' ');
  return DescriptionField(record);
}

// Foods with a weight come first, then those without, so the rows are ordered within each group
// rather than across the whole output. Grams are dereferenced unchecked: an item in `weighed` must
// have them.
void ShowCsv(const ShoppingList& list, std::ostream& out) {
  out << "food,portions,grams" << kCsvLineEnd;
  for (const ShoppingItem& item : list.weighed)
    out << CsvDescription(item.description) << "," << ThousandthsText(item.portions) << ","
        << ThousandthsText(*item.grams) << kCsvLineEnd;
  // The comma after portions stays although nothing follows it, so these rows have three columns
  // like the header, the last one empty.
  for (const ShoppingItem& item : list.weightless)
    out << CsvDescription(item.description) << "," << ThousandthsText(item.portions) << ","
        << kCsvLineEnd;
}

void ShowText(const ShoppingList& list, size_t diets, std::ostream& out) {
  out << "Shopping list of " << diets << (diets == 1 ? " diet" : " diets") << ":\n\n";
  out << "portions      grams  food\n";
  // The widths 8 and 11 end the numbers under "portions" and "grams" in the heading, 19 characters
  // in all. setw counts bytes, so the UTF-8 description goes last, unpadded, where its length
  // cannot shift a column.
  for (const ShoppingItem& item : list.weighed)
    out << std::setw(8) << ThousandthsText(item.portions) << std::setw(11)
        << ThousandthsText(*item.grams) << "  " << Cp437ToUtf8(item.description) << "\n";
  if (list.weighed.empty()) out << "(no food whose portion gives its weight)\n";
  if (list.weightless.empty()) return;
  out << "\nWithout a weight:\n\nportions  food\n";
  for (const ShoppingItem& item : list.weightless)
    out << std::setw(8) << ThousandthsText(item.portions) << "  " << Cp437ToUtf8(item.description)
        << "\n";
}

// Every diet is read before anything is listed, so a file that fails ends the command with no
// partial list on the output.
int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kShop;
  const auto a = CommandArguments(self, args, 1, SIZE_MAX, io);
  if (!a) return kUsage;
  std::vector<DietState> diets(a->rest.size());
  for (size_t k = 0; k < a->rest.size(); ++k) {
    const std::string& path = a->rest[k];
    // Tested as each path is reached: with "MON.DIE -", MON.DIE is read first, and a failure there
    // is the one reported.
    if (path == "-") return UsageError(self, "each diet file must be a file", io);
    if (const auto problem = ReadDietInput(path, diets[k], io))
      return Failure(self, path, *problem, io);
  }
  const ShoppingList list = ShoppingListOf(diets);
  if (a->Has("--csv"))
    ShowCsv(list, io.out);
  else
    ShowText(list, diets.size(), io.out);
  return kDone;
}

// Run looks the option up by this same spelling, so the two must change together.
constexpr Option kOptions[] = {
    {"--csv", "", "CSV rather than text"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Diet};

constexpr Command kShop = {
    "shop",
    "the shopping list of a set of diets: each food's portions and grams",
    "usage: nutrimap-kit shop [--csv] DIET.DIE...\n",
    "Sums, over the diet files, the portions of each food on the lines the DIETFILE screen\n"
    "shows, and where the food's description carries its portion's weight (\"(1 CUP, 125G)\")\n"
    "the same in grams; one row a food, sorted by its description, the foods without a\n"
    "weight listed apart with their portions. As text, or with --csv as CSV\n"
    "(food,portions,grams; grams empty for a food without a weight).\n",
    kOptions,
    "Example (a week's shopping):\n"
    "  nutrimap-kit shop MON.DIE TUE.DIE WED.DIE THU.DIE FRI.DIE SAT.DIE SUN.DIE\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
