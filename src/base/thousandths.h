// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Numbers kept as text, read as the program reads them everywhere: a food's five values, a
// diet line's quantity, a value in an imported CSV. The value is an exact count of
// thousandths of a unit, never a binary fraction, so the totals line, the printouts, the
// exports and any arithmetic on diets or recipes built on these agree to the thousandth.
// Reading and the plain decimal text of a count; pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nutrimap {

// How every number field reads: leading spaces, tabs and line feeds skipped, then digits and
// at most one point up to the first character that does not continue the number. No digits
// read 0; signs and exponents end the number. Decimals past the third cannot change a
// thousandth and are ignored (what a field of 4 characters holds is read exactly).
int64_t ReadThousandths(std::string_view text);

// A whole text that is one number as a spreadsheet writes it: digits with at most one point
// (12, 0.5, .5, 3.), spaces and tabs around it allowed. Nothing for anything else (a sign,
// an exponent, a comma, a second number, no digit at all).
std::optional<int64_t> ReadWholeTextThousandths(std::string_view text);

// True when ReadWholeTextThousandths takes the text.
bool IsDecimalText(std::string_view text);

// The same whole text as a double with every decimal it has, for sources whose arithmetic
// needs more than thousandths (per-100 g values scaled to a portion): what is a number is
// decided here all the same.
std::optional<double> ParseDecimal(std::string_view text);

// A count as a plain decimal: 1234.5, 0.25, 0, 100. Read back, it gives the same count.
std::string ThousandthsText(int64_t thousandths);

}  // namespace nutrimap
