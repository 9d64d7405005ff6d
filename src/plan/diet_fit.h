// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Fitting a diet to its goals: whole-number quantities for the diet's lines chosen by a
// mixed-integer program (COIN-OR CBC) so that every floor and ceiling of the goals holds and,
// within them, the totals come nearest their targets while the quantities stay near the
// user's own. The model and its weights are written down in doc/fit.md. The problem comes in
// as plain numbers (thousandths, as the totals count them), so this knows no diet file and no
// nutrient table; only this module sees the solver. Deterministic: one thread, fixed seeds,
// a node limit rather than a clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nutrimap {

// The largest quantity a diet line holds in its four columns.
inline constexpr int64_t kMostPortions = 9999;

struct FitLine {
  int64_t quantity = 1;         // the user's, in whole portions
  std::vector<int64_t> values;  // one portion's value for each goal, in thousandths
  int64_t least = 1;            // the quantity's bounds, inclusive
  int64_t most = kMostPortions;
};

struct FitGoal {
  // Which side of its target a total pays for: both for the values a food record holds (a
  // target to come near), the short side of a floor's, the long side of a ceiling's.
  enum class Aim { Both, Under, Over };
  std::string name;               // "energy", "protein", "sodium"
  std::string unit;               // "kcal", "g", "mg"
  std::optional<int64_t> target;  // thousandths, above 0; a goal may be limits alone
  std::optional<int64_t> floor;   // the limits that must hold
  std::optional<int64_t> ceiling;
  Aim aim = Aim::Both;
};

struct FitProblem {
  std::vector<FitLine> lines;
  std::vector<FitGoal> goals;
};

// One floor or one ceiling of a goal.
struct FitLimit {
  size_t goal = 0;
  bool ceiling = false;
  bool operator==(const FitLimit&) const = default;
};

struct FitAnswer {
  enum class Status {
    Fitted,        // quantities found; `proven` says whether the solver proved them best
    NoQuantities,  // no whole quantities meet the limits: `conflict` and `nearest` say why
  };
  Status status = Status::Fitted;
  bool proven = true;
  std::vector<int64_t> quantities;
  std::vector<int64_t> totals;    // for each goal, thousandths, worked out exactly
  std::vector<FitLimit> binding;  // the limits without which the fit would come nearer
  // A smallest set of limits that cannot hold together within the lines' bounds, and how
  // near the first of them the others let its total come.
  std::vector<FitLimit> conflict;
  int64_t nearest = 0;
};

// Whether the answer says which limits bind: a search for each limit beyond it.
enum class FitBinding { Found, Skipped };

// Throws std::runtime_error when the solver fails (no answer in its node limit).
FitAnswer FitDiet(const FitProblem& problem, FitBinding binding = FitBinding::Found);

// The exact totals of the quantities: sum of quantity times value, in thousandths.
std::vector<int64_t> FitTotals(const FitProblem& problem, const std::vector<int64_t>& quantities);

// "protein at least 50 g", "sodium at most 1,500 mg", "kcal at most 2,100".
std::string LimitText(const FitProblem& problem, const FitLimit& limit);

// "no quantities meet protein at least 50 g with sodium at most 1,500 mg: the nearest
// reaches 41 g".
std::string ConflictText(const FitProblem& problem, const FitAnswer& answer);

// An amount in thousandths with its whole part grouped by thousands: 1,500, 41.25, 0.5.
std::string AmountText(int64_t thousandths);

}  // namespace nutrimap
