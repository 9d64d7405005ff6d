// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit/command_text.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/char_sets.h"
#include "base/trim.h"
#include "food/food_record.h"
#include "kit/command.h"

namespace nutrimap::kit {
namespace {

// Text for roff: backslashes and hyphens escaped, as a manual page writes them.
std::string Roff(std::string_view text) {
  // A bare backslash would start a roff escape, so it becomes \e. Each byte is escaped once, so
  // Roff must not be run again on its own result.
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

// Lower-case letters are left out on purpose: in OUT.csv the run is "OUT.", which ManSentence
// trims to OUT, so the name goes into italics and ".csv" stays roman. The cast keeps bytes above
// 127 from reaching isupper as negative numbers, which is undefined.
bool IsNameChar(char c) {
  return std::isupper(static_cast<unsigned char>(c)) || IsDigit(c) || c == '.' || c == '_';
}

// Whether the word stands in the command's usage as a word of its own (NUTRDB, OUT.csv).
bool InUsage(const Command& command, std::string_view word) {
  // A hit inside a longer word does not end the search. For DIE in "DIET.DIE" the first hit, at 0,
  // fails because a T follows; the search goes on from 1, finds the one at 5 after the dot, and
  // that one counts.
  for (size_t at = command.usage.find(word); at != std::string_view::npos;
       at = command.usage.find(word, at + 1)) {
    const size_t end = at + word.size();
    // Only letters and digits join words, so a bracket, a dot, a space or the end of the usage is
    // an edge.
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
  // The empty help is tested first because back() needs a character; a help that already ends in a
  // full stop gets no second one.
  if (!text.empty() && text.back() != '.') text += '.';
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    // A word starts at a capital that no letter or digit precedes, so a capital in the middle of a
    // word is copied as plain text by the last branch.
    if (IsNameChar(text[at]) && std::isupper(static_cast<unsigned char>(text[at])) &&
        (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1])))) {
      size_t end = at;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      // A full stop after the word ends the sentence, not the word.
      size_t word_end = end;
      while (word_end > at && text[word_end - 1] == '.') --word_end;
      const std::string_view word = std::string_view(text).substr(at, word_end - at);
      // Single letters stay roman even when the usage has them: the capital just put on the first
      // letter would otherwise turn an opening "a" into a match for an A there.
      if (word.size() > 1 && InUsage(command, word)) {
        // The font codes are added around the escaped word; put through Roff themselves, they
        // would be printed instead of obeyed.
        out += "\\fI" + Roff(word) + "\\fR";
        // Going on from word_end, not end, leaves the trimmed full stop to be copied in roman on
        // the next round.
        at = word_end;
        continue;
      }
      // A run that is no word of the usage is copied whole, its dots included.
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
  // The width counts bytes of the roff source, escapes included, so "\-" takes two. A word longer
  // than this is not split but gets a line of its own.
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
    // \& prints nothing and has no width, but it keeps the dot or quote from being the first
    // character of the line. Inside a line neither is special, so only a line's first word is
    // tested.
    if (line.empty() && (word.starts_with(".") || word.starts_with("'"))) line += "\\&";
    line += word;
    // A word ending in a full stop closes its line unless it is the last of the text, which the
    // flush after the loop writes.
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
  // The words go in as they are, so none may hold a single quote. With no words printf would still
  // print one blank line, so callers leave the command out for a list that can be empty.
  std::string out = "printf '%s\\n'";
  for (std::string_view word : words) out += " '" + std::string(word) + "'";
  return out;
}

// The text with each line equal to marker (without its line end) replaced by fill(line).
template <typename Fill>
std::string ReplaceMarkerLines(std::string_view text, Fill fill) {
  // What counts as a marker is up to fill: nullopt keeps the line, a string, even an empty one,
  // takes its place.
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (const std::optional<std::string> filled = fill(line)) {
      // The marker's line end goes with it, so the filled text must bring its own; an empty
      // filling removes the line altogether.
      out += *filled;
    } else {
      out += line;
      // A last line without a line end stays without one.
      if (end < text.size()) out += '\n';
    }
    at = end + 1;
  }
  return out;
}

// The kinds of file the completion knows, by the word its tables use, and the names of each
// kind's files (none for a food file, known by its size, nor for any file or a folder).
struct FileKindText {
  Files kind;
  std::string_view word;
  std::vector<std::string_view> names;
};
// The order here is the order in which KindWords gives the words. A kind with patterns gets its
// test in both shells' fits functions from this table; "food" and "file" have none, and their
// tests are written by hand there under these same words. Shell patterns mind case, hence both
// spellings.
const std::vector<FileKindText> kFileKinds = {
    {Files::Food, "food", {}},
    {Files::Diet, "diet", {"*.DIE", "*.die"}},
    {Files::Table, "table", {"ABBREV.txt", "WEIGHT.txt", "*.tsv", "*.TSV"}},
    {Files::Csv, "csv", {"*.csv", "*.CSV"}},
    {Files::Folder, "folder", {}},
    {Files::Any, "file", {}},
};

// Combined kinds give one word for each bit: Files::Csv | Files::Table is 8 | 4 = 12 and gives
// "table", "csv". Files::Any is a bit of its own, so it gives "file" alone, and Files::None gives
// no word.
std::vector<std::string_view> KindWords(Files kinds) {
  std::vector<std::string_view> words;
  for (const FileKindText& kind : kFileKinds)
    if (Has(kinds, kind.kind)) words.push_back(kind.word);
  return words;
}

// A command's operands by place, any file where it declares none.
std::vector<Files> OperandsOf(const Command& command) {
  // The result is never empty, so there is a last place to stand for all later arguments.
  // Declaring nothing differs from declaring Files::None, which offers no file.
  if (command.operands.empty()) return {Files::Any};
  return {command.operands.begin(), command.operands.end()};
}

// A word for fish, in single quotes: a quote or a backslash in it escaped.
std::string FishQuoted(std::string_view word) {
  // Inside fish's single quotes a backslash escapes just these two characters, so it's becomes
  // 'it\'s'.
  std::string out = "'";
  for (char c : word) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string FishWords(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::string_view word : words) out += (out.empty() ? "" : " ") + FishQuoted(word);
  return out;
}

// Left unquoted because the callers put the whole list through FishQuoted as one argument of
// complete -a, which splits it into words itself.
std::string Joined(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::string_view word : words) out += (out.empty() ? "" : " ") + std::string(word);
  return out;
}

// An option's help up to its first full stop or semicolon: a description fish shows beside it.
std::string FirstPhrase(std::string_view help) {
  // An opening bracket ends the phrase too: "count the rest (10 when not given)" gives "count the
  // rest". With none of the three, find_first_of gives npos and the whole help is taken.
  const size_t end = help.find_first_of(".;(");
  return std::string(TrimmedRight(help.substr(0, end), " :,"));
}

}  // namespace

std::string ManOptions(const Command& command) {
  std::string out;
  for (const Option& option : command.options) {
    out += ".TP\n";
    // .BR and .BI set their arguments in turn in bold and roman or italic and join them without a
    // space, so the value's space stands inside its quotes: .BI \-\-first " N".
    if (!option.TakesValue()) {
      out += ".B " + Roff(option.name) + "\n";
    } else if (!option.Choices().empty()) {
      out += ".BR " + Roff(option.name) + " \" " + Roff(option.value) + "\"\n";
    } else {
      out += ".BI " + Roff(option.name) + " \" " + Roff(option.value) + "\"\n";
    }
    // ManSentence needs the plain help to find the usage's words, and RoffLines needs the escaped
    // text to measure its lines, so the order is fixed.
    out += RoffLines(ManSentence(command, option.help));
  }
  return out;
}

std::string FillManPage(std::string_view page) {
  return ReplaceMarkerLines(page, [](std::string_view line) -> std::optional<std::string> {
    constexpr std::string_view kStart = "@OPTIONS ";
    if (!line.starts_with(kStart) || !line.ends_with("@")) return std::nullopt;
    // "@OPTIONS check@" has 15 characters: less the 9 of the start and the closing @, 5 are left,
    // "check". The start ends in a space, so a line passing both tests has at least 10 characters
    // and the length cannot fall below 0.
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
    // A command without options gets no branch, so the function prints nothing for it.
    if (!options.empty())
      out += "    '" + std::string(command->name) + "') " + PrintfWords(options) + " ;;\n";
  }
  out += "  esac\n}\n\n";

  out += "# _nutrimap_kit_takes_value COMMAND OPTION: true when a value follows the option.\n";
  out += "_nutrimap_kit_takes_value() {\n  case \"$1 $2\" in\n";
  // Command and option make one case word, "check --first"; what matches no branch falls through
  // to return 1, false.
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

  out += "# _nutrimap_kit_value_kinds COMMAND OPTION: the kinds of file its value may be.\n";
  out += "_nutrimap_kit_value_kinds() {\n  case \"$1 $2\" in\n";
  for (const Command* command : Commands()) {
    for (const Option& option : command->options) {
      if (option.file != Files::None)
        out += "    '" + std::string(command->name) + " " + std::string(option.name) + "') " +
               PrintfWords(KindWords(option.file)) + " ;;\n";
    }
  }
  out += "  esac\n}\n\n";

  out +=
      "# _nutrimap_kit_operand_kinds COMMAND N: the kinds of file its Nth argument besides the\n"
      "# options may be, one a line.\n";
  out += "_nutrimap_kit_operand_kinds() {\n  case \"$1 $2\" in\n";
  for (const Command* command : Commands()) {
    const std::vector<Files> kinds = OperandsOf(*command);
    for (size_t n = 0; n < kinds.size(); ++n) {
      // The last place closes its quote before the star, so that the shell takes the star as a
      // pattern. With one operand, check gives 'check '*) for its argument 1 and all later ones;
      // with two, the first would be a plain "1" and the second the star. The star must come last,
      // as case takes the first match.
      const std::string place = n + 1 < kinds.size() ? std::to_string(n + 1) + "'" : "'*";
      const std::vector<std::string_view> words = KindWords(kinds[n]);
      // A place that takes no file still gets its empty branch; without it the command's star
      // branch would answer for that place.
      out += "    '" + std::string(command->name) + " " + place + ")" +
             (words.empty() ? std::string() : " " + PrintfWords(words)) + " ;;\n";
    }
  }
  out += "  esac\n}\n\n";

  out +=
      "# _nutrimap_kit_fits FILE KIND...: true when an argument of one of the kinds may name\n"
      "# the file.\n";
  // A kind that does not fit falls through to the next one, and only when all have failed does the
  // function return 1. A food file must not be empty and must divide evenly into records: with
  // 80-byte records 160 bytes fit and 200 do not.
  out +=
      "_nutrimap_kit_fits() {\n"
      "  local file=\"$1\" kind size name=\"${1##*/}\"\n"
      "  shift\n"
      "  for kind in \"$@\"; do\n"
      "    case \"$kind\" in\n"
      "      food)\n"
      "        [ -f \"$file\" ] && size=\"$(wc -c <\"$file\" 2>/dev/null)\" &&\n"
      "          [ \"$size\" -gt 0 ] && [ $((size % " +
      std::to_string(kRecordLength) +
      ")) -eq 0 ] && return 0 ;;\n"
      "      file) [ -f \"$file\" ] && return 0 ;;\n";
  // The patterns are written unquoted so that their stars match, and against the name without its
  // folders: diet) case "$name" in *.DIE | *.die) return 0 ;; esac ;;
  for (const FileKindText& kind : kFileKinds) {
    if (kind.names.empty()) continue;
    std::string patterns;
    for (std::string_view name : kind.names)
      patterns += (patterns.empty() ? "" : " | ") + std::string(name);
    out += "      " + std::string(kind.word) + ") case \"$name\" in " + patterns +
           ") return 0 ;; esac ;;\n";
  }
  out += "    esac\n  done\n  return 1\n}\n";
  return out;
}

std::string FillBashCompletion(std::string_view script) {
  return ReplaceMarkerLines(script, [](std::string_view line) -> std::optional<std::string> {
    // The line must be the marker exactly; one indented or with anything after it is kept as it
    // is.
    if (line != "# @TABLES@") return std::nullopt;
    return BashTables();
  });
}

std::string FillZshCompletion(std::string_view script) {
  return FillBashCompletion(script);
}

std::string FishTables() {
  std::string out =
      "# Made from the declaration of every command of nutrimap-kit (its Command), as the\n"
      "# parser and the help are.\n\n";
  out += "# __nutrimap_kit_takes_value COMMAND OPTION: true when a value follows the option\n";
  out += "function __nutrimap_kit_takes_value\n    switch \"$argv[1] $argv[2]\"\n";
  // All the pairs go on one case line, each with its space before it; with none, the line is left
  // out rather than written without a pattern.
  std::string takes;
  for (const Command* command : Commands())
    for (const Option& option : command->options)
      if (option.TakesValue())
        takes += " " + FishQuoted(std::string(command->name) + " " + std::string(option.name));
  if (!takes.empty()) out += "        case" + takes + "\n            return 0\n";
  out += "    end\n    return 1\nend\n\n";

  out += "# __nutrimap_kit_value_kinds COMMAND OPTION: the kinds of file its value may be\n";
  out += "function __nutrimap_kit_value_kinds\n    switch \"$argv[1] $argv[2]\"\n";
  for (const Command* command : Commands())
    for (const Option& option : command->options)
      if (option.file != Files::None)
        out += "        case " +
               FishQuoted(std::string(command->name) + " " + std::string(option.name)) +
               "\n            printf '%s\\n' " + FishWords(KindWords(option.file)) + "\n";
  out += "    end\nend\n\n";

  out +=
      "# __nutrimap_kit_operand_kinds COMMAND N: the kinds of file its Nth argument besides the\n"
      "# options may be\n";
  out += "function __nutrimap_kit_operand_kinds\n    switch \"$argv[1] $argv[2]\"\n";
  for (const Command* command : Commands()) {
    const std::vector<Files> kinds = OperandsOf(*command);
    for (size_t n = 0; n < kinds.size(); ++n) {
      // Unlike the shell pattern of BashTables, the star stays inside the quotes: fish's case
      // matches wildcards in the string it is given, and unquoted the star would be expanded to
      // file names first.
      const std::string place = n + 1 < kinds.size() ? std::to_string(n + 1) : "*";
      const std::vector<std::string_view> words = KindWords(kinds[n]);
      out += "        case " + FishQuoted(std::string(command->name) + " " + place) + "\n";
      if (!words.empty()) out += "            printf '%s\\n' " + FishWords(words) + "\n";
    }
  }
  out += "    end\nend\n\n";

  out +=
      "# __nutrimap_kit_fits FILE KIND...: true when an argument of one of the kinds may name\n"
      "# the file\n";
  // --argument-names only names the first argument, which stays in argv, so the kinds start at
  // argv[2]. A file that is missing or cannot be read moves on to the next kind.
  out +=
      "function __nutrimap_kit_fits --argument-names file\n"
      "    set -l name (string replace -r '.*/' '' -- $file)\n"
      "    for kind in $argv[2..-1]\n"
      "        switch $kind\n"
      "            case food\n"
      "                test -f $file; or continue\n"
      "                set -l size (wc -c <$file 2>/dev/null); or continue\n"
      "                test $size -gt 0; and test (math $size % " +
      std::to_string(kRecordLength) +
      ") -eq 0; and return 0\n"
      "            case file\n"
      "                test -f $file; and return 0\n";
  for (const FileKindText& kind : kFileKinds) {
    if (kind.names.empty()) continue;
    out += "            case " + std::string(kind.word) + "\n                switch $name\n" +
           "                    case " + FishWords(kind.names) +
           "\n                        return 0\n                end\n";
  }
  out += "        end\n    end\n    return 1\nend\n\n";

  // The words completed: a command first, then each command's options and their values.
  const std::string k = "complete -c nutrimap-kit ";
  // -f turns off fish's own offer of file names for the command; files are then offered just where
  // a line asks for them.
  out += k + "-f\n";
  std::vector<std::string_view> names;
  for (const Command* command : Commands()) {
    // The names are gathered here for the line of "help COMMAND" below, so this loop must come
    // before it.
    names.push_back(command->name);
    out += k + "-n '__fish_is_nth_token 1' -a " + FishQuoted(command->name) + " -d " +
           FishQuoted(command->summary) + "\n";
  }
  // help, --help and --version are answered by RunKit and are not in Commands(), so these lines
  // are kept by hand and must follow RunKit.
  out += k + "-n '__fish_is_nth_token 1' -a help -d " +
         FishQuoted("the usage, options and an example of a command") + "\n";
  out += k + "-n '__fish_is_nth_token 1' -l help -d " + FishQuoted("the commands") + "\n";
  out += k + "-n '__fish_is_nth_token 1' -l version -s V -d " + FishQuoted("the version") + "\n";
  out += k + "-n '__nutrimap_kit_command_is help; and __fish_is_nth_token 2' -a " +
         FishQuoted(Joined(names)) + "\n";
  for (const Command* command : Commands()) {
    const std::string when =
        "-n " + FishQuoted("__nutrimap_kit_command_is " + std::string(command->name));
    // RunKit looks for --help before it runs the command, so it works for each one without being
    // declared.
    out += k + when + " -l help -d " + FishQuoted("the command's usage") + "\n";
    for (const Option& option : command->options) {
      // fish wants the name without its hyphens: "--first" becomes -l first, "-o" becomes -s o.
      const std::string_view bare = option.name.substr(option.name.starts_with("--") ? 2 : 1);
      out += k + when + (option.name.starts_with("--") ? " -l " : " -s ") + std::string(bare);
      if (option.TakesValue()) {
        // -x says that a value must follow and that no file names are offered for it; an option
        // such as "--first N", with neither choices nor a kind of file, stops there.
        out += " -x";
        if (!option.Choices().empty()) {
          out += " -a " + FishQuoted(Joined(option.Choices()));
        } else if (option.file != Files::None) {
          // The quotes keep the brackets from running as the script is read; fish runs them when
          // it completes the value. Files::Csv gives '(__nutrimap_kit_files csv)'.
          out +=
              " -a " + FishQuoted("(__nutrimap_kit_files " + Joined(KindWords(option.file)) + ")");
        }
      }
      out += " -d " + FishQuoted(FirstPhrase(option.help)) + "\n";
    }
  }
  return out;
}

std::string FillFishCompletion(std::string_view script) {
  return ReplaceMarkerLines(script, [](std::string_view line) -> std::optional<std::string> {
    if (line != "# @TABLES@") return std::nullopt;
    return FishTables();
  });
}

}  // namespace nutrimap::kit
