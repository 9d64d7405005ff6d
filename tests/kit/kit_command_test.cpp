// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit's command line: the command list, help for one command, and the statuses of a
// call that names no command, an unknown one, or asks help for one that does not exist.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/command.h"
#include "kit/kit_files.h"
#include "kit_run.h"

namespace nutrimap::kit {
namespace {

using Outcome = nutrimap::testing::KitOutcome;
using nutrimap::testing::Kit;

TEST(KitCommandLine, HelpListsEveryCommandOnStandardOutput) {
  for (const auto& args : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    const Outcome outcome = Kit(args);
    EXPECT_EQ(outcome.status, kDone) << args[0];
    EXPECT_NE(outcome.out.find("usage: nutrimap-kit COMMAND"), std::string::npos) << args[0];
    EXPECT_EQ(outcome.err, "") << args[0];
    for (const Command* command : Commands()) {
      EXPECT_NE(outcome.out.find("  " + std::string(command->name) + "  "), std::string::npos)
          << command->name;
    }
  }
}

TEST(KitCommandLine, UsageErrorsSayWhatIsWrongOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const Case cases[] = {
      {{}, "usage: nutrimap-kit COMMAND"},
      {{"frobnicate"}, "nutrimap-kit: no command frobnicate"},
      {{"help", "frobnicate"}, "nutrimap-kit help: no command frobnicate"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Kit(c.args);
    EXPECT_EQ(outcome.status, kUsage) << c.said;
    EXPECT_EQ(outcome.out, "") << c.said;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
  }
}

// The version the three ways a program is asked, as nutrimap gives it; nothing after it.
TEST(KitCommandLine, VersionAllThreeWays) {
  for (const char* asked : {"--version", "-V", "version"}) {
    const Outcome outcome = Kit({asked});
    EXPECT_EQ(outcome.status, kDone) << asked;
    EXPECT_EQ(outcome.out, "nutrimap-kit " NUTRIMAP_VERSION "\n") << asked;
    EXPECT_EQ(outcome.err, "") << asked;
    const Outcome more = Kit({asked, "NUTRDB"});
    EXPECT_EQ(more.status, kUsage) << asked;
    EXPECT_EQ(more.out, "") << asked;
  }
}

// One way to write a count in every message: commas in the thousands, singular for one.
TEST(KitMessages, CountsAreWrittenOneWay) {
  struct Case {
    long count;
    const char* said;
  };
  const Case cases[] = {{0, "0 foods"},
                        {1, "1 food"},
                        {2, "2 foods"},
                        {999, "999 foods"},
                        {1000, "1,000 foods"},
                        {2408, "2,408 foods"},
                        {100000, "100,000 foods"},
                        {1234567, "1,234,567 foods"},
                        {-1200, "-1,200 foods"},
                        {-100, "-100 foods"}};
  for (const Case& c : cases) EXPECT_EQ(Counted(c.count, "food", "foods"), c.said) << c.count;
  EXPECT_EQ(FoodCount(1), "1 food");
}

// Every command's help begins with its own usage, and reaches the user both ways.
TEST(KitCommandLine, EachCommandsHelpBothWays) {
  for (const Command* command : Commands()) {
    const std::string name(command->name);
    EXPECT_EQ(HelpOf(*command).rfind("usage: nutrimap-kit " + name, 0), 0u) << name;
    EXPECT_EQ(Kit({"help", name}).out, HelpOf(*command)) << name;
    const Outcome asked = Kit({name, "--help"});
    EXPECT_EQ(asked.status, kDone) << name;
    EXPECT_EQ(asked.out, HelpOf(*command)) << name;
  }
}

// The text with every run of blanks and line ends made one space.
std::string Squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The help fits a terminal of 80 columns, the command list too, and its wrapping loses no
// word: each option's help and what the command does stand in it whole and in order.
TEST(KitCommandLine, HelpLinesFitEightyColumnsAndKeepEveryWord) {
  std::vector<std::pair<std::string, std::string>> helps = {{"--help", Kit({"--help"}).out}};
  for (const Command* command : Commands())
    helps.emplace_back(std::string(command->name), HelpOf(*command));
  for (const auto& [name, help] : helps) {
    size_t start = 0;
    for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 80u) << name << ": " << help.substr(start, end - start);
  }
  for (const Command* command : Commands()) {
    const std::string help = Squeezed(HelpOf(*command));
    EXPECT_NE(help.find(Squeezed(command->about)), std::string::npos) << command->name;
    for (const Option& option : command->options) {
      const std::string line = std::string(option.name) +
                               (option.TakesValue() ? " " + std::string(option.value) : "") + " " +
                               std::string(option.help);
      EXPECT_NE(help.find(Squeezed(line)), std::string::npos) << command->name << " " << line;
    }
  }
}

// A name made of escape sequences is printed with its control characters escaped: it
// neither sets the terminal's title nor its colours.
TEST(KitCommandLine, ControlCharactersInPrintedNamesAreShownEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"\x1b]0;PWNED\a.DIE", "\\033]0;PWNED\\007.DIE"},
      {"TAB\tAND\nLINE", "TAB\\011AND\\012LINE"},
      {"DEL\x7f", "DEL\\177"},
      {"PLAIN \xc2\xa3 TEXT", "PLAIN \xc2\xa3 TEXT"},
      {"CSI\xc2\x9b"
       "31mRED \xc2\x80\xc2\xa0",
       "CSI\\302\\23331mRED \\302\\200\xc2\xa0"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << shown;

  const Outcome missing = Kit({"export-diet", "\x1b[31mRED\x1b]0;PWNED\a.DIE"});
  EXPECT_EQ(missing.status, kFailed);
  EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("\\033[31mRED\\033]0;PWNED\\007.DIE: "), std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace nutrimap::kit
