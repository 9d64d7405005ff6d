// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A screen as text: 25 rows of characters between bars, then 25 rows of attribute runs such
// as "17*57 71*23" (attribute byte in hex, times the cells it covers). Golden screens are
// such dumps kept in tests/golden/. With UPDATE_GOLDEN=1 a golden screen that differs is
// rewritten from the run, and the test still fails, showing the difference to be read.
#pragma once

#include <string>

#include "base/screen.h"

namespace nutrimap::testing {

std::string DumpScreen(const Screen& screen);
std::string DumpRowAttrs(const Screen& screen, int row);

// Compares the screen with tests/golden/<name>.txt; an empty result means equal, otherwise
// it lists the rows that differ.
std::string CompareGolden(const Screen& screen, const std::string& name);
// The same against <folder>/<name>.txt. With update, a golden screen that is missing or
// differs is rewritten from the screen, and the result still lists the difference.
std::string CompareGoldenIn(const std::string& folder, const Screen& screen,
                            const std::string& name, bool update);
// CompareGolden for any text kept in tests/golden/<name>.txt, such as a printed page.
std::string CompareGoldenText(const std::string& text, const std::string& name);

}  // namespace nutrimap::testing
