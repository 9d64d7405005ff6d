#include "food/food_search.h"

#include <algorithm>
#include <cstring>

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
namespace {

// The key against the first key-length characters of a record, as unsigned bytes.
int CompareProbe(std::string_view key, const std::string& record) {
  return std::memcmp(key.data(), record.data(), key.size());
}

}  // namespace

long SearchResult(std::string_view key, long endMarkerRecord, const RecordReader& read) {
  const long lastFood = endMarkerRecord - 1;
  if (key.empty() || lastFood < 1) return 1;
  // The first food whose probe is not below the key lies in [low, high]; high = the marker
  // stands for "none", every food being smaller.
  long low = 1;
  long high = endMarkerRecord;
  while (low < high) {
    const long middle = low + (high - low) / 2;
    if (CompareProbe(key, read(middle)) > 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::min(low, lastFood);
}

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
    const std::string key(TrimmedRight(InCapitals(entry.text)));
    const long found =
        SearchResult(key, file.EndMarkerRecord, [&file](long n) { return file.ReadFoodRecord(n); });
    ShowRecord(file, view, found);
    ForceRedrawFoodList(console, file, view);
    outcome = SearchOutcome::Shown;
  }
  ClearRow23(console);
  DrawFoodKeyBar(console);
  ClearRow24(console);
  return outcome;
}

}  // namespace nutrimap
