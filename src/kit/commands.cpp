// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The table of nutrimap-kit's commands and the part every command shares: the command list,
// help, and the way usage errors and failures are said.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "kit/add.h"
#include "kit/check.h"
#include "kit/command.h"
#include "kit/export.h"
#include "kit/export_diet.h"
#include "kit/find.h"
#include "kit/fit.h"
#include "kit/import.h"
#include "kit/import_diet.h"
#include "kit/init.h"
#include "kit/portion.h"
#include "kit/rank.h"
#include "kit/recipe.h"
#include "kit/report_command.h"
#include "kit/shop.h"
#include "kit/usda.h"

#ifndef NUTRIMAP_VERSION
#error "NUTRIMAP_VERSION must give the program's version"
#endif

namespace nutrimap::kit {
namespace {

// Each command's file declares its entry in its header and adds it here; the list shows them
// in this order. The entries are constants, so they exist before this table is first used.
const std::vector<const Command*>& Table() {
  static const std::vector<const Command*> table = {
      &kInit, &kImport, &kExport, &kExportDiet, &kRecipe, &kPortion, &kAdd,        &kFind,
      &kRank, &kCheck,  &kUsda,   &kReport,     &kFit,    &kShop,    &kImportDiet,
  };
  return table;
}

// The help's option lines fit in this many columns.
constexpr size_t kHelpWidth = 90;

// "  --name VALUE  help", the help wrapped at kHelpWidth and its lines beside one column.
std::string OptionLines(std::span<const Option> options) {
  const auto head = [](const Option& option) {
    return std::string(option.name) + (option.TakesValue() ? " " + std::string(option.value) : "");
  };
  size_t width = 0;
  for (const Option& option : options) width = std::max(width, head(option).size());
  const size_t column = 2 + width + 2;
  std::string lines;
  for (const Option& option : options) {
    std::string line = "  " + head(option);
    line.resize(column, ' ');
    size_t start = 0;
    bool first = true;
    while (start < option.help.size()) {
      size_t end = option.help.find(' ', start);
      if (end == std::string_view::npos) end = option.help.size();
      const std::string_view word = option.help.substr(start, end - start);
      if (!first && line.size() + 1 + word.size() > kHelpWidth) {
        lines += line + "\n";
        line = std::string(column, ' ');
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
      start = end + 1;
    }
    lines += line + "\n";
  }
  return lines;
}

void ListCommands(std::ostream& out) {
  out << "usage: nutrimap-kit COMMAND [ARGUMENTS]\n"
         "       nutrimap-kit help COMMAND\n"
         "       nutrimap-kit --version\n\n"
         "The companion command of NUTRIMAP: it works on the same food files (NUTRDB) and diet\n"
         "files (NAME.DIE), and never on a food file while a NUTRIMAP runs on it.\n\n"
         "Commands:\n";
  size_t width = 0;
  for (const Command* command : Table()) width = std::max(width, command->name.size());
  for (const Command* command : Table()) {
    out << "  " << command->name << std::string(width - command->name.size() + 2, ' ')
        << command->summary << "\n";
  }
  out << "\nStatus: 0 done, 1 failed (nothing written), 2 a usage error.\n";
}

}  // namespace

std::vector<std::string_view> Option::Choices() const {
  std::vector<std::string_view> choices;
  if (value.find('|') == std::string_view::npos) return choices;
  size_t start = 0;
  while (start <= value.size()) {
    const size_t end = std::min(value.find('|', start), value.size());
    choices.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return choices;
}

const Option* Command::OptionNamed(std::string_view option) const {
  for (const Option& declared : options) {
    if (declared.name == option) return &declared;
  }
  return nullptr;
}

std::string HelpOf(const Command& command) {
  std::string help(command.usage);
  if (!command.about.empty()) help += "\n" + std::string(command.about);
  if (!command.options.empty()) help += "\n" + OptionLines(command.options);
  if (!command.examples.empty()) help += "\n" + std::string(command.examples);
  return help;
}

std::span<const Command* const> Commands() {
  return Table();
}

const Command* FindCommand(std::string_view name) {
  for (const Command* command : Table()) {
    if (command->name == name) return command;
  }
  return nullptr;
}

int RunKit(const std::vector<std::string>& args, CommandIo& io) {
  if (args.empty()) {
    ListCommands(io.err);
    return kUsage;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || (first == "help" && args.size() == 1)) {
    ListCommands(io.out);
    return kDone;
  }
  // As nutrimap answers it, in the three ways programs are asked.
  if (first == "--version" || first == "-V" || first == "version") {
    if (args.size() > 1) {
      io.err << "nutrimap-kit " << first << ": takes no argument\n";
      return kUsage;
    }
    io.out << "nutrimap-kit " << NUTRIMAP_VERSION << "\n";
    return kDone;
  }
  if (first == "help") {
    const Command* command = FindCommand(args[1]);
    if (command == nullptr || args.size() > 2) {
      io.err << "nutrimap-kit help: "
             << (command == nullptr ? "no command " + args[1]
                                    : std::string("one command at a time"))
             << "\n";
      return kUsage;
    }
    io.out << HelpOf(*command);
    return kDone;
  }
  const Command* command = FindCommand(first);
  if (command == nullptr) {
    io.err << "nutrimap-kit: no command " << first << " (nutrimap-kit --help lists them)\n";
    return kUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
    io.out << HelpOf(*command);
    return kDone;
  }
  return command->run(rest, io);
}

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown += c;
      continue;
    }
    const char digits[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                           static_cast<char>('0' + ((byte >> 3) & 7)),
                           static_cast<char>('0' + (byte & 7))};
    shown.append(digits, sizeof digits);
  }
  return shown;
}

int UsageError(const Command& command, std::string_view what, CommandIo& io) {
  io.err << "nutrimap-kit " << command.name << ": " << Printable(what) << "\n" << command.usage;
  return kUsage;
}

int Failure(const Command& command, std::string_view file, std::string_view reason, CommandIo& io) {
  // An empty name is shown, so the line still reads as a name and its reason.
  io.err << "nutrimap-kit " << command.name << ": " << (file.empty() ? "\"\"" : Printable(file))
         << ": " << Printable(reason) << "\n";
  return kFailed;
}

}  // namespace nutrimap::kit
