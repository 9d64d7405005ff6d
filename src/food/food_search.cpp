// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_search.h"

#include "base/char_sets.h"
#include "base/trim.h"
#include "food/food_file.h"
#include "food/food_heading.h"
#include "food/food_list.h"
#include "food/food_record.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/screen_helpers.h"

namespace nutrimap {

EditResult EditDescriptionField(Console& console) {
  const std::string typable = std::string(LetterChars) + std::string(DigitChars);
  return EditField(console, kDescriptionLength, kDescriptionLength, typable, 23, 1,
                   console.colours.EntryAttr, "\r", std::string(kDescriptionLength, ' '));
}

SearchOutcome SearchFood(Console& console, FoodFile& file, FoodListView& view) {
  ClearRow23(console);
  KeepKeyCell(console, 9);
  console.UsePrompt();
  console.WriteAt(24, 1, "ENTER SEARCH KEY ");
  const EditResult entry = EditDescriptionField(console);
  SearchOutcome outcome = SearchOutcome::Cancelled;
  if (entry.changed) {
    // The field starts as 56 spaces, so what was not typed over is trimmed off; left in, it would
    // count as part of the key.
    const std::string key(TrimmedRight(InCapitals(entry.text)));
    const long found =
        SearchResult(key, file.EndMarkerRecord, [&file](long n) { return file.ReadFoodRecord(n); });
    ShowRecord(file, view, found);
    // Forced because the result may stand on a page with the same top record, which RedrawFoodList
    // would take as already drawn.
    ForceRedrawFoodList(console, file, view);
    outcome = SearchOutcome::Shown;
  }
  // A cancelled search comes through here too, as the prompt on row 24 and the reduced key bar
  // have to go either way.
  ClearRow23(console);
  DrawFoodKeyBar(console);
  ClearRow24(console);
  return outcome;
}

}  // namespace nutrimap
