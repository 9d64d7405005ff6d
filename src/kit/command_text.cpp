#include "kit/command_text.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/char_sets.h"
#include "kit/command.h"

namespace nutrimap::kit {
namespace {

// Text for roff: backslashes and hyphens escaped, as a manual page writes them.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

bool IsNameChar(char c) {
  return std::isupper(static_cast<unsigned char>(c)) || IsDigit(c) || c == '.' || c == '_';
}

// Whether the word stands in the command's usage as a word of its own (NUTRDB, OUT.csv).
bool InUsage(const Command& command, std::string_view word) {
  for (size_t at = command.usage.find(word); at != std::string_view::npos;
       at = command.usage.find(word, at + 1)) {
    const size_t end = at + word.size();
    const bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(command.usage[at - 1]));
    const bool after = end == command.usage.size() ||
                       !std::isalnum(static_cast<unsigned char>(command.usage[end]));
    if (before && after) return true;
  }
  return false;
}

// The help as a sentence of the manual: a capital first, a full stop last, the command's
// capitalised words of its usage in italics.
std::string ManSentence(const Command& command, std::string_view help) {
  std::string text(help);
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (IsNameChar(text[at]) && std::isupper(static_cast<unsigned char>(text[at])) &&
        (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1])))) {
      size_t end = at;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      // A full stop after the word ends the sentence, not the word.
      size_t word_end = end;
      while (word_end > at && text[word_end - 1] == '.') --word_end;
      const std::string_view word = std::string_view(text).substr(at, word_end - at);
      if (word.size() > 1 && InUsage(command, word)) {
        out += "\\fI" + Roff(word) + "\\fR";
        at = word_end;
        continue;
      }
      out += Roff(std::string_view(text).substr(at, end - at));
      at = end;
      continue;
    }
    out += Roff(std::string_view(text).substr(at, 1));
    ++at;
  }
  return out;
}

// Roff text in lines of at most 80 bytes, each sentence on a line of its own, as manual pages
// are written; no line starts with a dot or a quote, which roff would take for a request.
std::string RoffLines(std::string_view text) {
  constexpr size_t kWidth = 80;
  std::string out;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    if (line.empty() && (word.starts_with(".") || word.starts_with("'"))) line += "\\&";
    line += word;
    if (word.ends_with(".") && end < text.size()) {
      out += line + "\n";
      line.clear();
    }
    at = end + 1;
  }
  if (!line.empty()) out += line + "\n";
  return out;
}

// The words, each quoted for the shell: printf '%s\n' w1 w2 ...
std::string PrintfWords(const std::vector<std::string_view>& words) {
  std::string out = "printf '%s\\n'";
  for (std::string_view word : words) out += " '" + std::string(word) + "'";
  return out;
}

// The text with each line equal to marker (without its line end) replaced by fill(line).
template <typename Fill>
std::string ReplaceMarkerLines(std::string_view text, Fill fill) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (const std::optional<std::string> filled = fill(line)) {
      out += *filled;
    } else {
      out += line;
      if (end < text.size()) out += '\n';
    }
    at = end + 1;
  }
  return out;
}

}  // namespace

std::string ManOptions(const Command& command) {
  std::string out;
  for (const Option& option : command.options) {
    out += ".TP\n";
    if (!option.TakesValue()) {
      out += ".B " + Roff(option.name) + "\n";
    } else if (!option.Choices().empty()) {
      out += ".BR " + Roff(option.name) + " \" " + Roff(option.value) + "\"\n";
    } else {
      out += ".BI " + Roff(option.name) + " \" " + Roff(option.value) + "\"\n";
    }
    out += RoffLines(ManSentence(command, option.help));
  }
  return out;
}

std::string FillManPage(std::string_view page) {
  return ReplaceMarkerLines(page, [](std::string_view line) -> std::optional<std::string> {
    constexpr std::string_view kStart = "@OPTIONS ";
    if (!line.starts_with(kStart) || !line.ends_with("@")) return std::nullopt;
    const std::string_view name = line.substr(kStart.size(), line.size() - kStart.size() - 1);
    const Command* command = FindCommand(name);
    if (command == nullptr)
      throw std::invalid_argument("the manual names no command " + std::string(name));
    return ManOptions(*command);
  });
}

std::string BashTables() {
  std::vector<std::string_view> names;
  for (const Command* command : Commands()) names.push_back(command->name);
  std::string out =
      "# Made from the declaration of every command of nutrimap-kit (its Command), as the\n"
      "# parser and the help are.\n"
      "_nutrimap_kit_commands() {\n  " +
      PrintfWords(names) + "\n}\n\n";

  out += "# _nutrimap_kit_options COMMAND: its options, one a line.\n";
  out += "_nutrimap_kit_options() {\n  case \"$1\" in\n";
  for (const Command* command : Commands()) {
    std::vector<std::string_view> options;
    for (const Option& option : command->options) options.push_back(option.name);
    if (!options.empty())
      out += "    '" + std::string(command->name) + "') " + PrintfWords(options) + " ;;\n";
  }
  out += "  esac\n}\n\n";

  out += "# _nutrimap_kit_takes_value COMMAND OPTION: true when a value follows the option.\n";
  out += "_nutrimap_kit_takes_value() {\n  case \"$1 $2\" in\n";
  for (const Command* command : Commands()) {
    for (const Option& option : command->options) {
      if (option.TakesValue())
        out += "    '" + std::string(command->name) + " " + std::string(option.name) +
               "') return 0 ;;\n";
    }
  }
  out += "  esac\n  return 1\n}\n\n";

  out += "# _nutrimap_kit_choices COMMAND OPTION: the values the option lists, one a line.\n";
  out += "_nutrimap_kit_choices() {\n  case \"$1 $2\" in\n";
  for (const Command* command : Commands()) {
    for (const Option& option : command->options) {
      if (!option.Choices().empty())
        out += "    '" + std::string(command->name) + " " + std::string(option.name) + "') " +
               PrintfWords(option.Choices()) + " ;;\n";
    }
  }
  out += "  esac\n}\n\n";

  out +=
      "# _nutrimap_kit_operands COMMAND: files (food, diet and CSV files, folders) or folders.\n";
  out += "_nutrimap_kit_operands() {\n  case \"$1\" in\n";
  for (const Command* command : Commands()) {
    if (command->operands == Operands::Folders)
      out += "    '" + std::string(command->name) + "') echo folders ;;\n";
  }
  out += "    *) echo files ;;\n  esac\n}\n";
  return out;
}

std::string FillBashCompletion(std::string_view script) {
  return ReplaceMarkerLines(script, [](std::string_view line) -> std::optional<std::string> {
    if (line != "# @TABLES@") return std::nullopt;
    return BashTables();
  });
}

}  // namespace nutrimap::kit
