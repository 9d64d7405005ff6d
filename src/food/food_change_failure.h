// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How a failed change of the food file is told: a plain line on row 24 saying what was not
// done and why, then the alert. The food file is unchanged by then, so the program goes on.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace nutrimap {

class Console;

// The row 24 text: what was not done, that the file is unchanged, and the cause, in
// capitals, cut to the 79 columns row 24 may use; a change refused before anything was
// written (FoodFileRefusal) is told by its reason alone.
std::string ChangeFailureText(std::string_view notDone, const std::exception& failure);

void ReportChangeFailure(Console& console, std::string_view notDone, const std::exception& failure);

// A change refused before it was asked for: the reason alone on row 24, then the alert.
void ReportChangeRefusal(Console& console, std::string_view reason);

}  // namespace nutrimap
