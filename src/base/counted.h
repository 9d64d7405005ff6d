// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A count as every message writes it: the number with a comma every three digits, then the
// word, singular for one: "1 food", "2,400 foods", "0 warnings". The kit's messages, the food
// file's check, the report and the tools' logs all say their counts this way.
#pragma once

#include <string>
#include <string_view>

namespace nutrimap {

// The number alone, grouped: "2,499", "-1,200".
std::string GroupedDigits(long number);

// The number grouped, a space and the word for it: `one` for 1, `many` for any other count.
std::string Counted(long count, std::string_view one, std::string_view many);

}  // namespace nutrimap
