// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F9 on the FOODFILE screen: a search key typed on row 23 leads, by a halving search over
// the sorted food file, to the first food whose description begins with it (or, when none
// does, to the first food after the place where it would stand), shown under the bar. The
// file is only read.
#pragma once

#include "food/search_result.h"

namespace nutrimap {

class Console;
class FoodFile;
struct FoodListView;

struct EditResult;

// The field on row 23 that takes a description or a search key: 56 characters of
// LetterChars and DigitChars, from a blank text, left with Enter.
EditResult EditDescriptionField(Console& console);

enum class SearchOutcome { Cancelled, Shown };

// The dialogue: the key bar reduced to F9, "ENTER SEARCH KEY " on row 24, the key edited
// on row 23. Enter on the untouched field cancels; otherwise the result is highlighted.
SearchOutcome SearchFood(Console& console, FoodFile& file, FoodListView& view);

}  // namespace nutrimap
