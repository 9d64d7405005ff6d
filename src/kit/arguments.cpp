#include "kit/arguments.h"

#include <cstdint>
#include <utility>

#include "base/thousandths.h"
#include "kit/command.h"

namespace nutrimap::kit {

const std::string* Arguments::Value(const std::string& option) const {
  const auto found = values.find(option);
  return found == values.end() ? nullptr : &found->second;
}

ArgumentsParse ParseArguments(const std::vector<std::string>& args,
                              const std::set<std::string>& flags,
                              const std::set<std::string>& valued) {
  ArgumentsParse out;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && flags.count(arg) != 0) {
      out.arguments.flags.insert(arg);
    } else if (options && valued.count(arg) != 0) {
      if (i + 1 == args.size()) {
        out.problem = arg + " needs a value";
        return out;
      }
      out.arguments.values[arg] = args[++i];
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      out.problem = "unknown option " + arg;
      return out;
    } else {
      out.arguments.rest.push_back(arg);
    }
  }
  return out;
}

std::optional<Arguments> CommandArguments(const Command& command,
                                          const std::vector<std::string>& args,
                                          const std::set<std::string>& flags,
                                          const std::set<std::string>& valued, size_t least,
                                          size_t most, CommandIo& io) {
  ArgumentsParse parse = ParseArguments(args, flags, valued);
  const size_t count = parse.arguments.rest.size();
  if (!parse.problem && count < least) parse.problem = "too few arguments";
  if (!parse.problem && count > most) parse.problem = "too many arguments";
  if (parse.problem) {
    UsageError(command, *parse.problem, io);
    return std::nullopt;
  }
  return std::move(parse.arguments);
}

std::optional<int64_t> AmountOf(std::string_view text, int64_t most) {
  const size_t point = text.find('.');
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text == "." ||
      (point != std::string_view::npos &&
       (text.find('.', point + 1) != std::string_view::npos || text.size() - point - 1 > 3)))
    return std::nullopt;
  const std::string_view whole = text.substr(0, point);
  if (whole.size() > 12) return std::nullopt;
  const int64_t amount = ReadThousandths(text);
  if (amount <= 0 || amount > most) return std::nullopt;
  return amount;
}

}  // namespace nutrimap::kit
