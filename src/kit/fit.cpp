// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// fit DIET.DIE [--goals GOALS.csv] [-o OUT.DIE [--force]] [--keep LINE...] [--most LINE=N...]
// [--grams STEP] [--allow-zero]: the diet's lines as a fitting problem (fit_diet_lines), solved
// (diet_fit), and laid out here: the quantities before and after, each goal before and after,
// the limits that bind; or why no quantities can meet the goals.
#include "kit/fit.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "base/cp437.h"
#include "base/thousandths.h"
#include "base/trim.h"
#include "diet/diet_file.h"
#include "diet/diet_goals.h"
#include "diet/diet_list.h"
#include "diet/diet_report.h"
#include "food/food_file.h"
#include "food/food_record.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "plan/diet_fit.h"
#include "plan/fit_diet_lines.h"
#include "platform/write_target.h"

namespace nutrimap::kit {
namespace {

// Turns a diet file and a set of goals into whole portion counts, then prints them and optionally
// writes them to a new diet file. Control runs from the option checks to the goals and the diet,
// then to the problem, its bounds, the solver and the output. The problem, the slots and the
// answer are parallel lists: position i means the same diet line in each, so none may be reordered
// alone. The bound below goes both to the reading of --grams and to its error message, so the two
// agree.
constexpr int64_t kMostGramStep = 9999000;

// A line number as the DIETFILE screen counts its rows, 1 to the lines fitted.
std::optional<size_t> LineIndex(std::string_view text, const std::vector<int>& slots) {
  // The number comes back in thousandths, so "3" reads as 3000, while "2.5" gives 2500 and is
  // refused by the remainder test.
  const std::optional<int64_t> number = ReadWholeTextThousandths(text);
  if (!number || *number % 1000 != 0) return std::nullopt;
  // Slots count from 0 and may have gaps, and the result is the position within them, not the slot
  // itself. With slots 0, 2 and 5, "3" looks for slot 2 and gives index 1, while "2" looks for
  // slot 1 and gives nothing.
  const auto at = std::find(slots.begin(), slots.end(), static_cast<int>(*number / 1000) - 1);
  if (at == slots.end()) return std::nullopt;
  return static_cast<size_t>(at - slots.begin());
}

// Reads thousandths as LineIndex does, so "2" becomes 2000 and then 2, and a value with a fraction
// gives nothing. The range is left to the caller.
std::optional<int64_t> WholeNumber(std::string_view text) {
  const std::optional<int64_t> number = ReadWholeTextThousandths(text);
  if (!number || *number % 1000 != 0) return std::nullopt;
  return *number / 1000;
}

// Every value of a repeated option, each split at its commas (--keep 1 --keep 3, --keep 1,3).
std::vector<std::string> ValuesOf(const Arguments& a, const std::string& option) {
  std::vector<std::string> every;
  for (const std::string& value : a.All(option)) {
    size_t start = 0;
    // Each pass takes the piece before a comma, and the push after the loop takes the last one, or
    // the whole value when it has no comma. Empty pieces are kept: "1,,3" gives three values, the
    // middle one empty.
    for (size_t comma = value.find(','); comma != std::string::npos;
         start = comma + 1, comma = value.find(',', start))
      every.push_back(value.substr(start, comma - start));
    every.push_back(value.substr(start));
  }
  return every;
}

// --keep and --most onto the lines' bounds; the usage problem, or nothing.
std::optional<std::string> BoundLines(FitProblem& problem, const std::vector<int>& slots,
                                      const Arguments& a) {
  // Every line gets its least before the options are read, because --keep overwrites it and --most
  // is checked against it. Capping the quantity first means a kept line is pinned within the
  // portion limit; the "before" column later shows the capped number too.
  for (FitLine& line : problem.lines) {
    line.least = a.Has("--allow-zero") ? 0 : 1;
    if (line.quantity > kMostPortions) line.quantity = kMostPortions;
  }
  for (const std::string& keep : ValuesOf(a, "--keep")) {
    const std::optional<size_t> i = LineIndex(keep, slots);
    if (!i) return "--keep " + keep + ": no such line of the diet";
    // Equal bounds leave the solver one choice. A line kept at 0 gets a least of 0 even without
    // --allow-zero.
    problem.lines[*i].least = problem.lines[*i].most = problem.lines[*i].quantity;
  }
  for (const std::string& most : ValuesOf(a, "--most")) {
    const size_t equals = most.find('=');
    const std::optional<size_t> i =
        equals == std::string::npos ? std::nullopt : LineIndex(most.substr(0, equals), slots);
    const std::optional<int64_t> bound =
        equals == std::string::npos ? std::nullopt : WholeNumber(most.substr(equals + 1));
    if (!i || !bound) return "--most " + most + ": give LINE=N, a line of the diet and portions";
    FitLine& line = problem.lines[*i];
    // Since --keep has already run, this also catches a clash between the two options: a line kept
    // at 3 has a least of 3, so --most 2 for it is refused.
    if (*bound < line.least) return "--most " + most + ": below the least the line may hold";
    // A bound can only tighten. Of 5 and then 3 for one line the 3 stands, in either order, and a
    // line kept at 3 stays at 3 under --most 5.
    line.most = std::min({line.most, *bound, kMostPortions});
    if (line.least == line.most && line.quantity != line.most)
      return "--most " + most + ": the line is kept at " + std::to_string(line.quantity);
  }
  return std::nullopt;
}

// Total and target must be in the same unit, and the target is the divisor, so it must not be
// zero. The sum works in tenths of a percent, rounded half up by adding half the divisor: 2 of 3
// is (4000 + 3) / 6 = 667, or 66.7 percent. The wide type keeps the multiplication by 2000 from
// overflowing 64 bits.
std::string Percent(int64_t total, const std::optional<int64_t>& target) {
  if (!target) return "";
  __extension__ typedef __int128 Wide;
  const Wide tenths =
      (static_cast<Wide>(total) * 2000 + *target) / (static_cast<Wide>(*target) * 2);
  return TenthsText(static_cast<int64_t>(tenths));
}

std::string LimitsOf(const FitGoal& goal) {
  // The pair is tested first; otherwise a goal with both limits would show only its floor.
  if (goal.floor && goal.ceiling)
    return AmountText(*goal.floor) + " to " + AmountText(*goal.ceiling);
  if (goal.floor) return "at least " + AmountText(*goal.floor);
  if (goal.ceiling) return "at most " + AmountText(*goal.ceiling);
  return "";
}

// Leaves the unit out when it would only repeat the name, so a goal named kcal in kcal is not
// shown as "kcal (kcal)".
std::string GoalLabel(const FitGoal& goal) {
  return goal.unit.empty() || goal.unit == goal.name ? goal.name
                                                     : goal.name + " (" + goal.unit + ")";
}

// The food record starts after the line's first four characters, so the line must hold at least
// that many. Padding is trimmed before the conversion to UTF-8.
std::string DescriptionText(const std::string& line) {
  return Cp437ToUtf8(TrimmedRight(DescriptionOf(std::string_view(line).substr(4))));
}

// The diet passed in serves only for the descriptions: old quantities come from the problem and
// new ones from the answer. Goals, unknown counts and totals likewise share one index.
void ShowFit(const std::string& name, const DietState& after, const DietFit& fit,
             const FitAnswer& answer, std::ostream& out) {
  const FitProblem& problem = fit.problem;
  const std::vector<int>& slots = fit.slots;
  out << name << " fitted to " << problem.goals.size() << " goals"
      << (answer.proven ? "" : " (the best found, not proven best)") << ":\n\n";
  out << "line  before  after  food\n";
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string& line = after.DietList[slots[i]];
    out << std::setw(4) << slots[i] + 1 << "  " << std::setw(6) << problem.lines[i].quantity << "  "
        << std::setw(5) << answer.quantities[i] << "  " << DescriptionText(line) << "\n";
  }
  std::vector<int64_t> was;
  for (const FitLine& line : problem.lines) was.push_back(line.quantity);
  // The old quantities go through the problem's own arithmetic, so the two totals of a goal differ
  // only by the portions.
  const std::vector<int64_t> totalsBefore = FitTotals(problem, was);
  // Starts at the length of the heading "goal"; the 2 added to each label leaves room for the " *"
  // mark.
  size_t width = 4;
  for (const FitGoal& goal : problem.goals) width = std::max(width, GoalLabel(goal).size() + 2);
  out << "\n"
      << std::left << std::setw(static_cast<int>(width)) << "goal" << std::right
      << "      before       %       after       %  target      limits\n";
  for (size_t g = 0; g < problem.goals.size(); ++g) {
    const FitGoal& goal = problem.goals[g];
    // Each row is built apart so that the blanks padding an empty target or limits cell can be
    // trimmed. Left alignment stays in force until changed, hence the switch back to right before
    // each number.
    std::ostringstream row;
    const std::string label = GoalLabel(goal) + (fit.unknown[g] > 0 ? " *" : "");
    row << std::left << std::setw(static_cast<int>(width)) << label << std::right << std::setw(12)
        << ThousandthsText(totalsBefore[g]) << std::setw(8) << Percent(totalsBefore[g], goal.target)
        << std::setw(12) << ThousandthsText(answer.totals[g]) << std::setw(8)
        << Percent(answer.totals[g], goal.target) << "  " << std::left << std::setw(10)
        << (goal.target ? AmountText(*goal.target) : "") << std::right << "  " << LimitsOf(goal);
    out << TrimmedRight(row.str()) << "\n";
  }
  bool partial = false;
  for (size_t unknown : fit.unknown) partial = partial || unknown > 0;
  if (partial)
    out << "\n* some lines' foods have no value for it in the nutrient table: the totals count "
           "the others\n";
  out << "\nBinding: ";
  if (answer.binding.empty()) out << "no floor or ceiling";
  for (size_t k = 0; k < answer.binding.size(); ++k)
    out << (k == 0 ? "" : "; ") << LimitText(problem, answer.binding[k]);
  out << "\n";
}

// Nothing is written until the fit has succeeded and been shown, so an earlier return leaves the
// output file as it was.
int Run(const std::vector<std::string>& args, CommandIo& io) {
  const Command& self = kFit;
  const auto parsed = CommandArguments(self, args, 1, 1, io);
  if (!parsed) return kUsage;
  const Arguments& a = *parsed;
  const std::string& path = a.rest[0];
  if (path == "-") return UsageError(self, "the diet file must be a file", io);
  std::optional<int64_t> grams;
  if (const std::string* step = a.Value("--grams")) {
    grams = AmountOf(*step, kMostGramStep);
    if (!grams)
      return UsageError(
          self, "--grams " + *step + " " + NoAmount(*step, kMostGramStep, "weight in grams"), io);
  }
  const std::string* out = a.Value("-o");
  if (a.Has("--force") && out == nullptr) return UsageError(self, "--force goes with -o", io);

  // A goals file replaces this default set whole; the two are not merged.
  Goals goals = DailyValueGoals();
  if (const std::string* goalsPath = a.Value("--goals")) {
    std::string csv;
    if (const auto problem = ReadAll(*goalsPath, csv, io))
      return Failure(self, *goalsPath, *problem, io);
    GoalsRead read = ReadGoals(csv);
    if (read.problem)
      return Failure(self, *goalsPath,
                     "line " + std::to_string(read.problem->line) + ": " + read.problem->reason,
                     io);
    goals = read.goals;
  }

  DietState diet;
  if (const auto problem = ReadDietInput(path, diet, io)) return Failure(self, path, *problem, io);
  // What the nutrient table beside the diet's food file knows of its foods.
  const NutrientTable table = NutrientTable::ForFoodFile(FoodFileBeside(path));
  // Holds the table by reference, so the table must outlive every call made through it.
  const TableValueOf valueOf = [&table](std::string_view record, size_t n) {
    return table.Value(record, n);
  };
  DietFit fit = DietFitOf(diet, goals, valueOf, grams);
  if (fit.slots.empty()) return Failure(self, path, "the diet has no line", io);
  for (const std::string& warning : fit.warnings)
    io.err << "nutrimap-kit fit: warning: " << warning << "\n";
  FitProblem& problem = fit.problem;
  const std::vector<int>& slots = fit.slots;
  // Needs the slots, so these two options can be checked only once the diet is read. It changes
  // the problem inside fit, which the solver and ShowFit then use.
  if (const auto wrong = BoundLines(problem, slots, a)) return UsageError(self, *wrong, io);
  FitAnswer answer;
  try {
    answer = FitDiet(problem);
  } catch (const std::runtime_error& error) {
    return Failure(self, path, error.what(), io);
  }
  // Goals that cannot be met come back as a status, not an exception, and must be caught here,
  // before quantities are put into the diet.
  if (answer.status == FitAnswer::Status::NoQuantities)
    return Failure(self, path, ConflictText(problem, answer), io);

  // Changes the diet in place, which the bytes written below depend on. The old quantities survive
  // in the problem for the "before" column.
  PutQuantities(diet, slots, answer.quantities);
  ShowFit(path, diet, fit, answer, io.out);
  if (out == nullptr) return kDone;
  // Never onto a food file or a file a NUTRIMAP holds: the replacement checks the very file.
  const std::string bytes = DietFileBytes(diet);
  TargetChecks checks = FoodFileChecks("a diet");
  checks.sources = {path};
  // By now the fit is already on the output, so a failed write still leaves it shown, but with a
  // failing status and without the closing line.
  if (WriteWhole(
          self, *out, [&bytes](const Sink& sink) { sink(bytes); }, a.Has("--force"), checks, io) !=
      kDone)
    return kFailed;
  io.out << "\nwritten to " << Printable(*out) << "\n";
  return kDone;
}

// The flag set to true on --keep and --most marks them as repeatable, matching ValuesOf, which
// gathers all their values; the other options are read once.
constexpr Option kOptions[] = {
    {"--goals", "FILE",
     "nutrient,target or nutrient,min,max lines, as report takes them: their floors and "
     "ceilings hold (default: the Daily Values, as targets)",
     false, Files::Csv},
    {"-o", "OUT.DIE", "write the fitted diet there (without it nothing is written)", false,
     Files::Diet},
    {"--force", "", "replace an existing OUT.DIE"},
    {"--keep", "LINE", "keep this line's quantity (repeat it, or 1,3)", true},
    {"--most", "LINE=N", "at most N portions on this line (repeat it, or 2=3,4=1)", true},
    {"--grams", "STEP", "first re-portion each line whose food gives its weight to STEP grams"},
    {"--allow-zero", "", "a line may get 0 portions (else at least 1)"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Diet};

// The header's extern declaration gives this constant external linkage and lets Run name it above
// its definition.
constexpr Command kFit = {
    "fit",
    "choose whole quantities for a diet's lines that meet its goals",
    "usage: nutrimap-kit fit DIET.DIE [--goals GOALS.csv] [-o OUT.DIE [--force]]\n"
    "                        [--keep LINE...] [--most LINE=N...] [--grams STEP] [--allow-zero]\n",
    "Chooses a whole number of portions (1 to 9999) for each line the DIETFILE screen shows,\n"
    "so that every floor and ceiling of the goals holds (kcal within 5% of its target) and\n"
    "otherwise the totals come nearest their targets, with a cost for moving a quantity away\n"
    "from the diet's own (a mixed-integer program, solved by COIN-OR CBC; doc/fit.md writes\n"
    "it down). Lines are never added, moved or dropped. Shows each line's quantity and each\n"
    "goal's total before and after, and the floors and ceilings that bind. When no whole\n"
    "quantities meet the goals it says which goals conflict, writes nothing and fails.\n",
    kOptions,
    "Example:\n"
    "  nutrimap-kit fit MONDAY.DIE --keep 1 --most 3=2 -o MONDAY2.DIE\n",
    Run,
    kOperands,
};

}  // namespace nutrimap::kit
