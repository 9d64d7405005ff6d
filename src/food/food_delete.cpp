// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_delete.h"

#include <exception>
#include <string>

#include "food/food_change_failure.h"
#include "food/food_file.h"
#include "food/food_heading.h"
#include "food/food_list.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/screen_helpers.h"

namespace nutrimap {

DeleteOutcome DeleteFood(Console& console, FoodFile& file, FoodListView& view) {
  const long h = view.HighlightedRecord();
  // Only a small file lets the bar reach the marker or the rows after it; there is no food
  // there, and deleting would leave EndMarkerRecord naming a food.
  if (h >= file.EndMarkerRecord) return DeleteOutcome::NoFood;
  if (const char* refusal = file.ChangeRefusal()) {
    // Read while the alert sounds, the bar whole; then gone, as after any answer.
    ReportChangeRefusal(console, refusal);
    DrawFoodKeyBar(console);
    ClearRow24(console);
    return DeleteOutcome::Refused;
  }

  console.UseReverse();
  console.WriteAt(23, 1, file.ReadFoodRecord(h));
  ClearRow24(console);
  console.UsePrompt();
  console.WriteAt(24, 15, " IS THIS THIS FOOD YOU WISH TO DELETE ? (Y/N) ");
  KeepKeyCell(console, 3);
  std::string answer = "Y";
  AskYesNo(console, 24, 61, answer);

  DeleteOutcome outcome = DeleteOutcome::Kept;
  if (answer == "Y") {
    ClearRow24(console);
    console.UseWarning();
    console.WriteAt(24, 24, " PLEASE WAIT SAVING REVISED DATA ");
    console.Show();
    try {
      // The nutrient table knows a food by its description alone: the deleted food's row goes
      // first, so that no food of its name typed in or imported later takes its nutrients. A
      // food beside it of the same description keeps the row where it is (a description two
      // foods share has no row of its own); one elsewhere, in a file out of order, is missed,
      // which only loses a row that was neither's.
      const std::string record = file.ReadFoodRecord(h);
      const auto sameBeside = [&](long n) {
        return n >= 1 && n < file.EndMarkerRecord &&
               DescriptionOf(file.ReadFoodRecord(n)) == DescriptionOf(record);
      };
      const NutrientTable table = NutrientTable::ForFoodFile(file.Path());
      const TableChange change =
          sameBeside(h - 1) || sameBeside(h + 1) ? TableChange{} : DroppingRowOf(table, record);
      ChangeWithNutrientTable(file.Path(), table, change, [&] { file.DeleteFoodRecord(h); });
      outcome = DeleteOutcome::Deleted;
    } catch (const std::exception& failure) {
      ReportChangeFailure(console, "FOOD NOT DELETED", failure);
      outcome = DeleteOutcome::Failed;
    }
  }

  ClearRow23(console);
  // Near the end of the data the list keeps ending with the last food on row 20.
  if (view.TopRecord == file.EndMarkerRecord - 19) --view.TopRecord;
  ForceRedrawFoodList(console, file, view);
  DrawFoodKeyBar(console);
  // A failure stays readable on row 24 until the next function clears it.
  if (outcome != DeleteOutcome::Failed) ClearRow24(console);
  return outcome;
}

}  // namespace nutrimap
