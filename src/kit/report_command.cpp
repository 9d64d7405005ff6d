// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit/report_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_report.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "kit/report_layout.h"
#include "platform/plain_file.h"
#include "platform/write_target.h"

namespace nutrimap::kit {
namespace {

int Run(const std::vector<std::string>& args, CommandIo& io);

constexpr Option kOptions[] = {
    {"--goals", "GOALS.csv",
     "daily goals, a line each: nutrient,target or nutrient,min,max (min or max may be "
     "empty). A target is a floor (at least), for sodium, saturated fat, cholesterol and "
     "sugars a ceiling (at most). Any nutrient left out takes its Daily Value of US food "
     "labels (21 CFR 101.9, adults and children of 4 and over), those of fibre, "
     "carbohydrate, fat, saturated fat and protein scaled from 2,000 kcal to the file's "
     "kcal. Names, in any case (amounts in the unit named): kcal (calories, energy), fibre "
     "(fiber), carbohydrate (carbs, carbohydrates), fat, protein, saturated_fat_g, "
     "cholesterol_mg, sodium_mg, potassium_mg, calcium_mg, iron_mg, vitamin_d_mcg, "
     "vitamin_b12_mcg, vitamin_c_mg, vitamin_a_mcg, vitamin_e_mg, vitamin_k_mcg, thiamin_mg, "
     "riboflavin_mg, niacin_mg, vitamin_b6_mg, folate_mcg, pantothenic_acid_mg, choline_mg, "
     "phosphorus_mg, magnesium_mg, zinc_mg, selenium_mcg, copper_mg, manganese_mg, sugars_g, "
     "monounsaturated_fat_g, polyunsaturated_fat_g, water_g; each also without its unit and "
     "with spaces (vitamin d, b12, sat fat)",
     false, Files::Csv},
    {"--title", "TEXT", "the report's title, in place of the diets' names"},
    {"--for", "NAME", "the client the report is for, named in its heading"},
    {"--format", "text|csv|html",
     "text (the default, 80 columns), csv, or html (one page to open offline or print)"},
    {"-o", "OUT",
     "write to OUT rather than standard output; an OUT that exists is replaced only with "
     "--force",
     false, Files::Any},
    {"--force", "", "replace an existing OUT"},
};

}  // namespace

// Its arguments by place, for the completion.
constexpr Files kOperands[] = {Files::Diet};

constexpr Command kReport = {
    "report",
    "a diet's lines, totals, energy split and goals; several diets side by side",
    "usage: nutrimap-kit report [--goals GOALS.csv] [--format text|csv|html]\n"
    "                           [--title TEXT] [--for NAME] [-o OUT [--force]]\n"
    "                           DIET.DIE...\n",
    "For each diet file: the lines the DIETFILE screen shows, each times its\n"
    "quantity; the totals, whole (the totals line cuts them to six characters); the\n"
    "kcal of carbohydrate, fat and protein (4, 9 and 4 a gram), their shares, and\n"
    "what the kcal column holds beyond them (alcohol) as other; fibre per 1,000\n"
    "kcal; and each total against its goal and its Daily Value. With the nutrient\n"
    "table beside the food file (NUTRDB.nutrients) also every nutrient it holds; a\n"
    "total some lines' foods do not know is marked partial (at least so much).\n"
    "Several files (a week, the meals of a day) are put side by side, with their\n"
    "sum against the goals of all their days and their mean a diet.\n",
    kOptions,
    "Examples:\n"
    "  nutrimap-kit report LUNCH.DIE\n"
    "  nutrimap-kit report --format html -o week.html MON.DIE TUE.DIE WED.DIE\n"
    "  nutrimap-kit report --goals goals.csv --format csv LUNCH.DIE DINNER.DIE\n",
    Run,
    kOperands,
};

namespace {

enum class Format { Text, Csv, Html };

struct Options {
  std::optional<std::string> goals;
  Format format = Format::Text;
  std::optional<std::string> out;
  bool force = false;
  std::string title;
  std::string client;
  std::vector<std::string> diets;
};

// The options, or nothing once the usage error is said.
std::optional<Options> Parse(const std::vector<std::string>& args, CommandIo& io) {
  std::optional<Arguments> given = CommandArguments(kReport, args, 0, SIZE_MAX, io);
  if (!given) return std::nullopt;
  Options options;
  options.force = given->Has("--force");
  if (const std::string* goals = given->Value("--goals")) options.goals = *goals;
  if (const std::string* out = given->Value("-o")) options.out = *out;
  if (const std::string* title = given->Value("--title")) options.title = *title;
  if (const std::string* client = given->Value("--for")) options.client = *client;
  if (const std::string* format = given->Value("--format")) {
    if (*format == "csv") {
      options.format = Format::Csv;
    } else if (*format == "html") {
      options.format = Format::Html;
    } else if (*format != "text") {
      UsageError(kReport, "no format " + *format + " (text, csv or html)", io);
      return std::nullopt;
    }
  }
  options.diets = std::move(given->rest);
  if (options.diets.empty()) {
    UsageError(kReport, "no diet file given", io);
    return std::nullopt;
  }
  return options;
}

std::string DateOf(const struct stat& info) {
  struct tm local {};
  localtime_r(&info.st_mtime, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The diet's name: the file's name without its .DIE, as NUTRIMAP names the diet it loads.
std::string DietNameOf(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() > 4 && (name.ends_with(".DIE") || name.ends_with(".die")))
    name.resize(name.size() - 4);
  return name;
}

// A diet file's bytes changed between two readings of it.
struct DietChanged {
  std::string path;
};

// The diet files read one at a time, as often as the layout goes through them: each
// reading its diet's report and where it came from, the nutrient table of its folder read
// once while the diets beside it follow one another. Each reading of a file gives a sum of
// its bytes, so a file changed between two readings is caught, and named.
class DietReader {
 public:
  explicit DietReader(const Goals& goals) : goals_(goals) {}

  // The diet as NUTRIMAP loads it, or the reason it cannot be: a missing or unreadable file,
  // a folder, something other than a plain file (a device or pipe would never end), or a
  // food file. Told a diet and read on one opening.
  std::optional<std::string> Read(const std::string& path, DietReport& report, DietSource& source) {
    std::string refusal;
    const int fd = OpenPlainFile(path, refusal);
    if (fd < 0) return refusal;
    struct stat info {};
    std::optional<std::string> problem;
    std::optional<std::array<std::string, kDietRecordsRead>> records;
    if (::fstat(fd, &info) != 0) {
      problem = std::strerror(errno);
    } else if (!(problem = NotADiet(fd))) {
      errno = 0;
      records = ReadDietFile(fd);
      if (!records) problem = std::strerror(errno ? errno : EIO);
    }
    ::close(fd);
    if (problem) return problem;
    for (const std::string& record : *records) Mix(record);
    DietState diet;
    PutDietRecords(diet, *records);
    const std::string foods = FoodFileBeside(path);
    if (foods != tableOf_) {
      table_ = NutrientTable::ForFoodFile(foods);
      tableOf_ = foods;
    }
    // Names as every layout shows them: a control character in a file's name (an escape
    // sequence) is written escaped, so it reaches neither a terminal nor a page.
    std::error_code error;
    source = {Printable(path), DateOf(info),
              std::filesystem::exists(foods, error)
                  ? Printable(foods)
                  : "no " + std::string(FoodFileName) + " beside it",
              table_.Exists() ? Printable(NutrientTablePath(foods)) : ""};
    report = ReportOfDiet(Printable(DietNameOf(path)), diet, goals_,
                          table_.Exists() ? &table_ : nullptr);
    return std::nullopt;
  }

  // The sum of every byte read since the last call (one file's), and a fresh start.
  uint64_t TakeSum() { return std::exchange(sum_, kStart); }

 private:
  static constexpr uint64_t kStart = 14'695'981'039'346'656'037ULL;
  // FNV-1a: a change of any byte of the files changes the sum.
  void Mix(std::string_view bytes) {
    for (unsigned char c : bytes) sum_ = (sum_ ^ c) * 1'099'511'628'211ULL;
  }

  const Goals& goals_;
  std::string tableOf_;
  NutrientTable table_;
  uint64_t sum_ = kStart;
};

std::unique_ptr<ReportLayout> LayoutOf(Format format) {
  if (format == Format::Csv) return CsvLayout();
  if (format == Format::Html) return HtmlLayout();
  return TextLayout();
}

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const std::optional<Options> options = Parse(args, io);
  if (!options) return kUsage;

  Goals goals = DailyValueGoals();
  std::string goalsFrom(kDailyValuesGoals);
  if (options->goals) {
    std::string text;
    if (const std::optional<std::string> problem = ReadAll(*options->goals, text, io))
      return Failure(kReport, *options->goals, *problem, io);
    const GoalsRead read = ReadGoals(text);
    if (read.problem)
      return Failure(kReport, *options->goals,
                     "line " + std::to_string(read.problem->line) + ": " + read.problem->reason,
                     io);
    goals = read.goals;
    goalsFrom = *options->goals + " (the Daily Values for what it leaves out)";
  }

  // The first reading: every file readable, and what the layouts must know of all of them.
  DietReader reader(goals);
  SummaryBuilder summary;
  std::vector<uint64_t> sums;  // each diet's bytes as first read
  for (const std::string& path : options->diets) {
    DietReport report;
    DietSource source;
    if (const std::optional<std::string> reason = reader.Read(path, report, source))
      return Failure(kReport, path, *reason, io);
    summary.Add(report);
    sums.push_back(reader.TakeSum());
  }
  // --force must not put the report in place of a diet or goals file it was made from, nor
  // of a food file: the replacement checks the very file it replaces.
  OutputTarget target{options->out ? &*options->out : nullptr, options->diets, {}, options->force};
  if (options->goals) target.sources.push_back(*options->goals);
  for (const std::string& diet : options->diets) target.guarded.push_back(FoodFileBeside(diet));
  const ReportSummary all = summary.Finish(
      goals, {Printable(options->title), Printable(options->client), Printable(goalsFrom)});
  const std::unique_ptr<ReportLayout> layout = LayoutOf(options->format);

  // The layout as it is made: the diets read again for each pass, one at a time.
  const auto produce = [&](const Sink& out) {
    const auto pass = [&](const std::function<void(const DietReport&, const DietSource&)>& each) {
      for (size_t k = 0; k < options->diets.size(); ++k) {
        const std::string& path = options->diets[k];
        DietReport report;
        DietSource source;
        if (reader.Read(path, report, source) || reader.TakeSum() != sums[k])
          throw DietChanged{path};
        each(report, source);
      }
    };
    layout->Begin(all, out);
    if (all.diets > 1)
      for (int n = 0; n < layout->OverviewPasses(); ++n) {
        pass(
            [&](const DietReport& report, const DietSource&) { layout->Overview(n, report, out); });
        layout->EndOverviewPass(n, out);
      }
    pass([&](const DietReport& report, const DietSource& source) {
      layout->Section(report, source, out);
    });
    layout->End(out);
  };
  const size_t diets = options->diets.size();
  try {
    return WriteOutput(kReport, target, produce,
                       "report of " + Counted(static_cast<long>(diets), "diet", "diets"), io);
  } catch (const DietChanged& changed) {
    return Failure(kReport, changed.path, "changed while the report was being made", io);
  }
}

}  // namespace
}  // namespace nutrimap::kit
