// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The table of nutrimap-kit's commands and the part every command shares: the command list,
// help, and the way usage errors and failures are said.
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_lines.h"
#include "base/trim.h"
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

// The help fits a terminal of this many columns.
constexpr size_t kHelpWidth = 80;

// The words of a text, split at its spaces. With `grouped`, not at a space inside brackets
// or quotes, so that a usage's "[--pick N]" or "DESCRIPTION" in quotes stays whole.
std::vector<std::string_view> WordsOf(std::string_view text, bool grouped = false) {
  std::vector<std::string_view> words;
  int depth = 0;
  bool quoted = false;
  size_t start = 0;
  for (size_t at = 0; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : ' ';
    if (grouped && c == '"') quoted = !quoted;
    if (grouped && !quoted && c == '[') ++depth;
    if (grouped && !quoted && c == ']' && depth > 0) --depth;
    if (c != ' ' || depth > 0 || quoted) continue;
    if (at > start) words.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return words;
}

// Words laid on lines of at most kHelpWidth columns: the first line after `lead`, each later
// one after `indent` spaces (a hanging indent). A word wider than a line has one of its own.
std::string Wrapped(std::string lead, const std::vector<std::string_view>& words, size_t indent) {
  std::string lines;
  std::string line = std::move(lead);
  bool bare = true;  // no word on the line yet
  for (const std::string_view word : words) {
    if (!bare && line.size() + 1 + word.size() > kHelpWidth) {
      lines += line + "\n";
      line = std::string(indent, ' ');
      bare = true;
    }
    if (!bare) line += ' ';
    line += word;
    bare = false;
  }
  return lines + line + "\n";
}

// Paragraphs wrapped again: each paragraph's lines joined and laid out anew, so the text as
// written need not count columns. A line beginning with a space keeps its place and its
// indent, and blank lines stay.
std::string ProseLines(std::string_view text) {
  std::string lines;
  std::string paragraph;
  const auto endParagraph = [&] {
    if (!paragraph.empty()) lines += Wrapped("", WordsOf(paragraph), 0);
    paragraph.clear();
  };
  ForEachLine(text, [&](std::string_view line, int) {
    if (line.empty() || line.front() == ' ') {
      endParagraph();
      const size_t indent = line.size() - TrimmedLeft(line).size();
      lines += line.empty() ? "\n" : Wrapped(std::string(indent, ' '), WordsOf(line), indent);
      return;
    }
    if (!paragraph.empty()) paragraph += ' ';
    paragraph += line;
  });
  endParagraph();
  return lines;
}

// The usage's forms ("usage: nutrimap-kit NAME ...", "       nutrimap-kit NAME ..."), each
// with its arguments joined and wrapped again, their later lines under the first argument.
std::string UsageLines(std::string_view usage) {
  std::string lines;
  std::string lead;
  std::string arguments;
  const auto endForm = [&] {
    if (!lead.empty()) lines += Wrapped(lead, WordsOf(arguments, true), lead.size());
    lead.clear();
    arguments.clear();
  };
  ForEachLine(usage, [&](std::string_view line, int) {
    constexpr std::string_view kProgram = "nutrimap-kit ";
    const size_t program = line.find(kProgram);
    const std::string_view before = Trimmed(line.substr(0, std::min(program, line.size())));
    if (program != std::string_view::npos && (before.empty() || before == "usage:")) {
      endForm();
      const size_t name = line.find(' ', program + kProgram.size());
      lead = line.substr(0, name == std::string_view::npos ? line.size() : name + 1);
      if (name != std::string_view::npos) arguments = line.substr(name + 1);
    } else if (!lead.empty()) {
      arguments += ' ';
      arguments += Trimmed(line);
    } else {
      lines += std::string(line) + "\n";
    }
  });
  endForm();
  return lines;
}

// "  --name VALUE  help", the help wrapped beside one column.
std::string OptionLines(std::span<const Option> options) {
  const auto head = [](const Option& option) {
    return std::string(option.name) + (option.TakesValue() ? " " + std::string(option.value) : "");
  };
  size_t width = 0;
  for (const Option& option : options) width = std::max(width, head(option).size());
  const size_t column = 2 + width + 2;
  std::string lines;
  for (const Option& option : options) {
    std::string lead = "  " + head(option);
    lead.resize(column, ' ');
    lines += Wrapped(std::move(lead), WordsOf(option.help), column);
  }
  return lines;
}

void ListCommands(std::ostream& out) {
  out << "usage: nutrimap-kit COMMAND [ARGUMENTS]\n"
         "       nutrimap-kit help COMMAND\n"
         "       nutrimap-kit --version\n\n"
      << ProseLines(
             "The companion command of NUTRIMAP: it works on the same food files (NUTRDB) and "
             "diet files (NAME.DIE), and never on a food file while a NUTRIMAP runs on it.\n")
      << "\nCommands:\n";
  size_t width = 0;
  for (const Command* command : Table()) width = std::max(width, command->name.size());
  for (const Command* command : Table()) {
    std::string lead = "  " + std::string(command->name);
    lead.resize(2 + width + 2, ' ');
    out << Wrapped(std::move(lead), WordsOf(command->summary), 2 + width + 2);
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
  std::string help = UsageLines(command.usage);
  if (!command.about.empty()) help += "\n" + ProseLines(command.about);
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
  const auto escape = [&shown](unsigned char byte) {
    const char digits[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                           static_cast<char>('0' + ((byte >> 3) & 7)),
                           static_cast<char>('0' + (byte & 7))};
    shown.append(digits, sizeof digits);
  };
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // U+0080 to U+009F, written C2 80 to C2 9F, are controls too: some terminals take
    // U+009B as the start of a sequence, as they take ESC [.
    const bool c1 = byte == 0xc2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9f;
    if (c1) {
      escape(byte);
      escape(static_cast<unsigned char>(text[++at]));
    } else if (byte < 0x20 || byte == 0x7f) {
      escape(byte);
    } else {
      shown += text[at];
    }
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
