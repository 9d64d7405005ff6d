// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Looking over a food file for what NUTRIMAP would trip on, without changing it: no
// end-of-data marker, stray bytes, records out of order, two foods differing only in a portion
// that carries no weight, characters no one can type, value columns not in the form the program
// writes, foods past the list's reach; and foods whose energy is far from the 4 kcal per gram of
// protein and carbohydrate and 9 per gram of fat. Every finding is a warning with its
// figures: spirits and cocoa are right to differ. The file is read in blocks and each finding
// handed on as it is made, so that the check holds a few bytes a food whatever the file's size:
// the foods seen so far by a 64-bit hash of their text and the record holding it, an earlier
// record read again to confirm a match.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nutrimap {

// What a finding is about, so that a reader of many can count them by kind.
enum class CheckKind {
  Marker,     // an end-of-data marker among the foods
  Character,  // a character no one can type in a description
  Space,      // a description beginning with a space
  Column,     // a value not written as NUTRIMAP writes it
  Energy,     // energy far from 4-4-9
  Order,      // a food sorting before the one above it
  Same,       // the same description as an earlier food
  Portion,    // differing from an earlier food only in a portion without a weight
  File,       // the file as a whole: its end, its foods' count
};
inline constexpr size_t kCheckKinds = static_cast<size_t>(CheckKind::File) + 1;

// Each kind's findings as a count names them, for one and for any other count: "1 more food
// out of order", "12 more foods out of order".
struct CheckKindName {
  std::string_view one;
  std::string_view many;
};
inline constexpr std::array<CheckKindName, kCheckKinds> kCheckKindNames = {{
    {"end-of-data marker among the foods", "end-of-data markers among the foods"},
    {"description holding a character no one can type",
     "descriptions holding a character no one can type"},
    {"description beginning with a space", "descriptions beginning with a space"},
    {"value not written as NUTRIMAP writes it", "values not written as NUTRIMAP writes them"},
    {"food whose energy is far from 4, 4 and 9 kcal a gram",
     "foods whose energy is far from 4, 4 and 9 kcal a gram"},
    {"food out of order", "foods out of order"},
    {"food with the same description as an earlier one",
     "foods with the same description as an earlier one"},
    {"food differing from an earlier one only in a portion without a weight",
     "foods differing from an earlier one only in a portion without a weight"},
    {"finding about the file as a whole", "findings about the file as a whole"},
}};

struct CheckFinding {
  long record = 0;          // from 1; 0 for the file as a whole
  std::string description;  // the record's, trailing spaces dropped (code page 437)
  std::string what;
  CheckKind kind = CheckKind::File;
};

// Energy further than this share of the stated kcal from the 4-4-9 estimate, and by more
// than kEnergySlack kcal (which rounding alone can give a small portion), is reported.
inline constexpr int kEnergyPercent = 25;
inline constexpr double kEnergySlack = 5;

// The energy finding for one record's values, or empty when its energy is near enough.
std::string EnergyFinding(const std::string& record);

struct FoodCheck {
  long foods = 0;  // records before the trailing markers (all records without a marker)
};

// Hands each finding to `finding` as it is made, in the file's order: a record's findings with
// it, then the one of foods past the list's reach (known only at the end), then the file's own.
// Throws FoodFileError when the file cannot be read (findings may have been handed on before),
// or when `refuse` gives a reason not to check the opened file (a diet given for a food file),
// before any finding.
FoodCheck CheckFoodFile(const std::string& path,
                        const std::function<void(const CheckFinding&)>& finding,
                        const std::function<std::optional<std::string>(int fd)>& refuse = {});

}  // namespace nutrimap
