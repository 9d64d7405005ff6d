#include "food/food_search.h"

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

long HalfToEven(long x) {
  const long half = x / 2;
  if (x % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}

long SearchResult(std::string_view key, long endMarkerRecord, const RecordReader& read) {
  if (key.empty()) return 1;
  const auto probe = [&](long n) { return CompareProbe(key, read(n)); };

  long p = HalfToEven(endMarkerRecord);
  long s = p;
  while (s >= 1 && p >= 1) {
    s = HalfToEven(s);
    const int order = probe(p);
    if (order == 0) break;
    p = order < 0 ? p - s : p + s;
  }

  // Back to the first record that begins with the key.
  for (;;) {
    if (p < 2) return 1;
    if (probe(p - 1) != 0) break;
    if (p == 2) {
      p = 1;
      break;
    }
    --p;
  }
  // Forward past foods that sort before the key.
  while (p < endMarkerRecord - 1 && probe(p + 1) > 0) ++p;
  return p;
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
