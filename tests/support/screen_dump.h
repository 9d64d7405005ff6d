// A screen as text: 25 rows of characters between bars, then 25 rows of attribute runs such
// as "17*57 71*23" (attribute byte in hex, times the cells it covers). Golden screens are
// such dumps kept in tests/golden/; UPDATE_GOLDEN=1 rewrites them from the run.
#pragma once

#include <string>

#include "ui/screen.h"

namespace nutrimap::testing {

std::string DumpScreen(const Screen& screen);
std::string DumpRowAttrs(const Screen& screen, int row);

// Compares the screen with tests/golden/<name>.txt; an empty result means equal, otherwise
// it lists the rows that differ.
std::string CompareGolden(const Screen& screen, const std::string& name);
// The same for any text kept in tests/golden/<name>.txt, such as a printed page.
std::string CompareGoldenText(const std::string& text, const std::string& name);

}  // namespace nutrimap::testing
