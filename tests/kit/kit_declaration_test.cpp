// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Each command's options are declared once, in its Command; the parser, the help, the manual
// page and the bash completion are all made from that declaration. These tests fail when any
// of them names an option the declaration lacks, or lacks one it declares.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "kit/arguments.h"
#include "kit/command.h"

namespace nutrimap::kit {
namespace {

std::vector<std::string> Declared(const Command& command) {
  std::vector<std::string> names;
  for (const Option& option : command.options) names.emplace_back(option.name);
  return names;
}

bool IsDeclared(const Command& command, const std::string& option) {
  return option == "--help" || command.OptionNamed(option) != nullptr;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a bash command prints, the completion script sourced first.
std::string BashSays(const std::string& call) {
  const std::string script = std::string(NUTRIMAP_BINARY_DIR) + "/packaging/nutrimap-kit.bash";
  const std::string line = "bash -c 'source \"" + script + "\" && " + call + "'";
  std::string out;
  if (FILE* pipe = ::popen(line.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The options the help lists, in order, and every option it names anywhere.
TEST(KitDeclaration, TheHelpListsTheDeclaredOptionsAndNamesNoOther) {
  const std::regex listed(R"(^  (-[-a-z0-9]+)( |$))");
  const std::regex named(R"((^|[^a-z0-9-])(--?[a-z][a-z0-9-]*))");
  for (const Command* command : Commands()) {
    const std::string help = HelpOf(*command);
    std::vector<std::string> options;
    for (const std::string& line : Lines(help)) {
      std::smatch match;
      if (std::regex_search(line, match, listed)) options.push_back(match[1]);
    }
    EXPECT_EQ(options, Declared(*command)) << command->name;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), named);
         it != std::sregex_iterator(); ++it) {
      const std::string option = (*it)[2];
      // "-05" is a food group, "tab-separated" no option.
      if (option.size() > 2 || option[1] == 'o') {
        EXPECT_TRUE(IsDeclared(*command, option)) << command->name << " names " << option;
      }
    }
  }
}

// The parser takes every declared option, with its value where it has one, and no other.
TEST(KitDeclaration, TheParserTakesTheDeclaredOptionsAlone) {
  for (const Command* command : Commands()) {
    for (const Option& option : command->options) {
      std::vector<std::string> args = {std::string(option.name)};
      if (option.TakesValue()) args.emplace_back("x");
      const ArgumentsParse parse = ParseArguments(args, command->options);
      EXPECT_FALSE(parse.problem) << command->name << " " << option.name;
      EXPECT_TRUE(parse.arguments.Has(std::string(option.name))) << option.name;
      EXPECT_TRUE(parse.arguments.rest.empty()) << command->name << " " << option.name;
    }
    const ArgumentsParse undeclared = ParseArguments({"--undeclared"}, command->options);
    EXPECT_EQ(undeclared.problem, "unknown option --undeclared") << command->name;
  }
}

// nutrimap-kit(1): each command's section lists its declared options, and names no other.
TEST(KitDeclaration, TheManualListsTheDeclaredOptionsAndNamesNoOther) {
  const std::string page = FileText(std::string(NUTRIMAP_BINARY_DIR) + "/man/nutrimap-kit.1");
  EXPECT_EQ(page.find("@OPTIONS"), std::string::npos);
  const std::vector<std::string> lines = Lines(page);
  const std::regex listed(R"(^\.B[IR]? ((\\-)+[a-z0-9\\-]+))");
  const std::regex named(R"((^|[^a-z0-9\\-])((\\-)+[a-z][a-z0-9\\-]*))");
  for (const Command* command : Commands()) {
    const std::string heading =
        ".SS " + std::regex_replace(std::string(command->name), std::regex("-"), "\\-");
    std::vector<std::string> options;
    bool in = false;
    bool found = false;
    for (size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      if (line.starts_with(".SS ") || line.starts_with(".SH ")) {
        in = line == heading || line.starts_with(heading + " ");
        found = found || in;
        continue;
      }
      if (!in) continue;
      std::smatch match;
      if (n > 0 && lines[n - 1] == ".TP" && std::regex_search(line, match, listed))
        options.push_back(std::regex_replace(match[1].str(), std::regex(R"(\\-)"), "-"));
      for (auto it = std::sregex_iterator(line.begin(), line.end(), named);
           it != std::sregex_iterator(); ++it) {
        const std::string option = std::regex_replace((*it)[2].str(), std::regex(R"(\\-)"), "-");
        if (option.size() > 2 || option[1] == 'o') {
          EXPECT_TRUE(IsDeclared(*command, option)) << command->name << " names " << option;
        }
      }
    }
    EXPECT_TRUE(found) << "no section for " << command->name;
    EXPECT_EQ(options, Declared(*command)) << command->name;
  }
}

// The bash completion offers the commands, each one's declared options and the values an
// option lists.
TEST(KitDeclaration, TheCompletionOffersTheDeclaredOptionsAndTheirValues) {
  std::string commands;
  for (const Command* command : Commands()) commands += std::string(command->name) + "\n";
  EXPECT_EQ(BashSays("_nutrimap_kit_commands"), commands);
  for (const Command* command : Commands()) {
    const std::string name(command->name);
    std::string options;
    for (const Option& option : command->options) options += std::string(option.name) + "\n";
    EXPECT_EQ(BashSays("_nutrimap_kit_options " + name), options) << name;
    for (const Option& option : command->options) {
      std::string choices;
      for (std::string_view choice : option.Choices()) choices += std::string(choice) + "\n";
      const std::string call = name + " " + std::string(option.name);
      EXPECT_EQ(BashSays("_nutrimap_kit_choices " + call), choices) << call;
      EXPECT_EQ(BashSays("_nutrimap_kit_takes_value " + call + " && echo yes"),
                option.TakesValue() ? "yes\n" : "")
          << call;
    }
  }
}

}  // namespace
}  // namespace nutrimap::kit
