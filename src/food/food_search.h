// F9 on the FOODFILE screen: a search key typed on row 23 leads, by a halving search over
// the sorted food file, to the first food whose description begins with it (or, when none
// does, to the first food after the place where it would stand), shown under the bar. The
// file is only read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nutrimap {

class Console;
class FoodFile;
struct FoodListView;

// Gives record n of the food file (from 1); past the end, 80 zero bytes.
using RecordReader = std::function<std::string(long n)>;

// The record a search key leads to: the first food whose description begins with the key;
// when none does, the first food greater than the key; past every food, the last food. An
// empty key (and a file without foods) leads to record 1. The foods are halved, comparing
// the key with a record's first key-length characters, until one record is left: about
// log2 of the number of foods in reads, and no walk over records afterwards.
long SearchResult(std::string_view key, long endMarkerRecord, const RecordReader& read);

struct EditResult;

// The field on row 23 that takes a description or a search key: 56 characters of
// LetterChars and DigitChars, from a blank text, left with Enter.
EditResult EditDescriptionField(Console& console);

enum class SearchOutcome { Cancelled, Shown };

// The dialogue: the key bar reduced to F9, "ENTER SEARCH KEY " on row 24, the key edited
// on row 23. Enter on the untouched field cancels; otherwise the result is highlighted.
SearchOutcome SearchFood(Console& console, FoodFile& file, FoodListView& view);

}  // namespace nutrimap
