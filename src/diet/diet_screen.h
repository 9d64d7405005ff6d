// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The DIETFILE screen's drawing: the heading with the diet's name on row 1, the diet rows 2
// to 21 (slot i on row i + 2), the totals line on row 22 and the key bar on row 25; and the
// "DIETFILE IS EMPTY" report that printing and saving share.
#pragma once

namespace nutrimap {

class Console;
struct DietState;

// Row 1: "QUAN" over the quantities, "FOOD TYPE" over the descriptions, then
// "DIETFILE NAME: " and the first 10 characters of the name.
void DrawDietHeading(Console& console, const DietState& diet);

// Clears row 23, then draws the DIETFILE key bar on row 25; the cursor goes to row 1.
void DrawDietKeyBar(Console& console);

// Heading, key bar, the diet rows down to the first blank quantity (drawn too) or slot 19,
// blank rows below them, the totals line; works out the totals and FirstFreeLine. Does not
// clear the screen.
void RedrawDietScreen(Console& console, DietState& diet);

// Row 22 in reverse colours, columns 2 to 79: the five totals texts with their labels.
// Builds the texts from the totals first.
void DrawTotalsLine(Console& console, DietState& diet);

// The framed "DIETFILE IS EMPTY" on row 23 (its closing arrows dimmed), the alert, then the
// key bar again and row 23 cleared.
void ReportEmptyDiet(Console& console);

}  // namespace nutrimap
