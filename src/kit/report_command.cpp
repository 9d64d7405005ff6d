#include "kit/report_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>

#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_report.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "kit/arguments.h"
#include "kit/kit_files.h"
#include "kit/report_layout.h"
#include "platform/write_target.h"

namespace nutrimap::kit {
namespace {

int Run(const std::vector<std::string>& args, CommandIo& io);

constexpr Option kOptions[] = {
    {"--goals", "GOALS.csv",
     "targets as nutrient,target lines (kcal, fibre, carbohydrate, fat, protein; any left "
     "out). Without it: the Daily Values of US food labels for 2,000 kcal (fibre 28 g, "
     "carbohydrate 275 g, fat 78 g, protein 50 g); the grams left out scale to a file's kcal"},
    {"--format", "text|csv|html",
     "text (the default, 80 columns), csv, or html (one page to open offline or print)"},
    {"-o", "OUT",
     "write to OUT rather than standard output; an OUT that exists is replaced only with "
     "--force"},
    {"--force", "", "replace an existing OUT"},
};

}  // namespace

constexpr Command kReport = {
    "report",
    "a diet's lines, totals, energy split and goals; several diets side by side",
    "usage: nutrimap-kit report [--goals GOALS.csv] [--format text|csv|html]\n"
    "                           [-o OUT [--force]] DIET.DIE...\n",
    "For each diet file: the lines the DIETFILE screen shows, each times its\n"
    "quantity; the totals, whole (the totals line cuts them to six characters); the\n"
    "share of energy from carbohydrate, fat and protein (4, 9 and 4 kcal a gram);\n"
    "fibre per 1,000 kcal; and each total against its daily target: the percentage\n"
    "and what remains. Several files (a week, the meals of a day) are put side by\n"
    "side, with their sum and their mean a diet.\n",
    kOptions,
    "Examples:\n"
    "  nutrimap-kit report LUNCH.DIE\n"
    "  nutrimap-kit report --format html -o week.html MON.DIE TUE.DIE WED.DIE\n"
    "  nutrimap-kit report --goals goals.csv --format csv LUNCH.DIE DINNER.DIE\n",
    Run,
};

namespace {

enum class Format { Text, Csv, Html };

struct Options {
  std::optional<std::string> goals;
  Format format = Format::Text;
  std::optional<std::string> out;
  bool force = false;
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

// The food file NUTRIMAP works on in the diet's folder.
std::string FoodFileBeside(const std::string& diet) {
  return (std::filesystem::path(diet).parent_path() / FoodFileName).string();
}

struct DietRead {
  DietState diet;
  DietSource source;
};

// The diet as NUTRIMAP loads it, or the reason it cannot be: a missing or unreadable file,
// a folder, or something other than a plain file (a device or pipe would never end).
std::optional<DietRead> ReadDiet(const std::string& path, std::string& reason) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a plain file";
    return std::nullopt;
  }
  const auto records = ReadDietFile(path);
  if (!records) {
    reason = std::strerror(errno ? errno : EIO);
    return std::nullopt;
  }
  DietRead read;
  PutDietRecords(read.diet, *records);
  const std::string foods = FoodFileBeside(path);
  std::error_code error;
  read.source = {path, DateOf(info),
                 std::filesystem::exists(foods, error)
                     ? foods
                     : "no " + std::string(FoodFileName) + " beside it"};
  return read;
}

// Puts the report at out in one step: the whole of it, or nothing and the old file as it
// was. An existing file only with force.
int WriteOut(const std::string& out, const std::string& text, bool force, size_t diets,
             CommandIo& io) {
  if (const std::optional<std::string> problem = WriteWhole(out, text, force))
    return Failure(kReport, out, *problem, io);
  io.out << "report of " << diets << (diets == 1 ? " diet" : " diets") << " written to " << out
         << "\n";
  return kDone;
}

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const std::optional<Options> options = Parse(args, io);
  if (!options) return kUsage;

  NutrientGoals goals = DailyValueGoals();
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
    goalsFrom = *options->goals;
  }

  std::vector<DietReport> diets;
  std::vector<DietSource> sources;
  for (const std::string& path : options->diets) {
    std::string reason;
    const std::optional<DietRead> read = ReadDiet(path, reason);
    if (!read) return Failure(kReport, path, reason, io);
    diets.push_back(ReportOfDiet(DietNameOf(path), read->diet, goals));
    sources.push_back(read->source);
  }
  // --force must not put the report in place of a diet or goals file it was made from, nor
  // of a food file.
  if (options->out && *options->out != "-") {
    const std::string& out = *options->out;
    std::vector<std::string> inputs = options->diets;
    if (options->goals) inputs.push_back(*options->goals);
    for (const std::string& input : inputs)
      if (SameFile(out, input))
        return Failure(kReport, out, "is a file the report is made from", io);
    std::vector<std::string> guarded = GuardedFoodFiles(out);
    for (const std::string& diet : options->diets) guarded.push_back(FoodFileBeside(diet));
    if (const std::optional<WriteRefusal> wrong = RefuseWriteTarget(out, guarded))
      return Refusal(kReport, wrong->message, io);
  }
  const Report report = BuildReport(std::move(diets), goals);
  const ReportPage page{report, std::move(sources), goalsFrom};
  const std::string text = options->format == Format::Csv    ? ReportCsv(page)
                           : options->format == Format::Html ? ReportHtml(page)
                                                             : ReportText(page);
  if (!options->out || *options->out == "-") {
    io.out << text;
    return kDone;
  }
  return WriteOut(*options->out, text, options->force, report.diets.size(), io);
}

}  // namespace
}  // namespace nutrimap::kit
