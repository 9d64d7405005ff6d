// F9 on the FOODFILE screen: a search key typed on row 23 leads, by a halving search over
// the sorted food file and two short walks, to the food whose description begins with it
// (or to one beside the place where it would stand), shown under the bar. The file is only
// read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nutrimap {

class Console;
class FoodFile;
struct FoodListView;

// x / 2 rounded to the nearest whole number, a half to the even neighbour (5 gives 2).
long HalfToEven(long x);

// Gives record n of the food file (from 1); past the end, 80 zero bytes.
using RecordReader = std::function<std::string(long n)>;

// The record a search key leads to. An empty key leads to record 1. Otherwise the halving
// search probes the first key-length characters of records around the middle, halving its
// step, then walks back over earlier records that begin with the key and forward over
// foods that sort before it. Its steps need not end next to the key's place: food 20 of 20
// leads to food 19, and that is kept.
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
