// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit/arguments.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/thousandths.h"
#include "kit/command.h"

namespace nutrimap::kit {

// The pointer leads into this object's own map, so it lasts only while the Arguments does and its
// values stay unchanged. The empty test guards back(), which must not be called on an empty
// vector. A flag gives nullptr here even when present; ask Has for those.
const std::string* Arguments::Value(const std::string& option) const {
  const auto found = values.find(option);
  return found == values.end() || found->second.empty() ? nullptr : &found->second.back();
}

std::vector<std::string> Arguments::All(const std::string& option) const {
  const auto found = values.find(option);
  return found == values.end() ? std::vector<std::string>{} : found->second;
}

// One pass from left to right: "NUTRDB --pick 2 -- -x", with --pick declared as taking a value,
// gives rest {NUTRDB, -x} and values {--pick: {2}}. On a problem the arguments read so far stay in
// the result, so check problem first.
ArgumentsParse ParseArguments(const std::vector<std::string>& args,
                              std::span<const Option> options) {
  ArgumentsParse out;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is dropped; a later one is an ordinary argument.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Names must match whole, so "--pick=2" does not count as --pick and ends as an unknown
    // option.
    const auto named = [&arg](const Option& option) { return option.name == arg; };
    const auto declared =
        optionsEnded ? options.end() : std::find_if(options.begin(), options.end(), named);
    if (declared != options.end() && !declared->TakesValue()) {
      out.arguments.flags.insert(arg);
    } else if (declared != options.end()) {
      if (i + 1 == args.size()) {
        out.problem = arg + " needs a value";
        return out;
      }
      std::vector<std::string>& values = out.arguments.values[arg];
      if (!declared->repeats) values.clear();
      // The value is taken as it stands, even if it looks like an option, and the increment keeps
      // the loop from reading it again.
      values.push_back(args[++i]);
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to come here and goes to rest; "-5" does come here unless "--"
      // stood before it.
      out.problem = "unknown option " + arg;
      return out;
    } else {
      out.arguments.rest.push_back(arg);
    }
  }
  return out;
}

std::optional<Arguments> CommandArguments(const Command& command,
                                          const std::vector<std::string>& args, size_t least,
                                          size_t most, CommandIo& io) {
  ArgumentsParse parse = ParseArguments(args, command.options);
  const size_t count = parse.arguments.rest.size();
  // A parsing problem is kept over a wrong count, since the count means little once parsing has
  // stopped early.
  if (!parse.problem && count < least) parse.problem = "too few arguments";
  if (!parse.problem && count > most) parse.problem = "too many arguments";
  if (parse.problem) {
    UsageError(command, *parse.problem, io);
    return std::nullopt;
  }
  // The move is spelled out because a member of a local is not moved from implicitly on return.
  return std::move(parse.arguments);
}

// Meant for text AmountOf has refused: the last line blames the upper limit merely because the
// other reasons are ruled out. The order picks the message, so "0.0005" is called too small, not
// too long in decimals.
std::string NoAmount(std::string_view text, int64_t most, std::string_view noun) {
  const std::optional<double> number = ParseDecimal(text);
  // A sign or an exponent is a number to ParseDecimal's callers, never to a user's amount.
  if (!number || text.find_first_not_of("0123456789.") != std::string_view::npos)
    return "is no " + std::string(noun);
  constexpr const char* kThousandths = " (amounts are kept in thousandths)";
  if (*number <= 0) return "is not more than 0";
  if (*number < 0.001) return std::string("is less than 0.001, the smallest amount") + kThousandths;
  const size_t point = text.find('.');
  if (point != std::string_view::npos && text.size() - point - 1 > 3)
    return std::string("has more than three decimals") + kThousandths;
  return "is more than " + ThousandthsText(most);
}

std::optional<int64_t> AmountOf(std::string_view text, int64_t most) {
  const size_t point = text.find('.');
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text == "." ||
      (point != std::string_view::npos &&
       (text.find('.', point + 1) != std::string_view::npos || text.size() - point - 1 > 3)))
    return std::nullopt;
  // Without a point, substr takes the whole text. Twelve whole digits make at most fifteen in
  // thousandths, which fits int64_t, so longer text is refused before it is converted.
  const std::string_view whole = text.substr(0, point);
  if (whole.size() > 12) return std::nullopt;
  const int64_t amount = ReadThousandths(text);
  // Zero passes the checks on form, so "0" and "0.000" are refused here. "1.5" gives 1500 and
  // ".25" gives 250; most is in thousandths as well.
  if (amount <= 0 || amount > most) return std::nullopt;
  return amount;
}

}  // namespace nutrimap::kit
