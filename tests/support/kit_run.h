// nutrimap-kit run inside the test: a command's status and what it wrote on standard output
// and standard error, with nothing on its standard input.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/command.h"

namespace nutrimap::testing {

struct KitOutcome {
  int status;
  std::string out;
  std::string err;
};

inline KitOutcome Captured(const std::function<int(kit::CommandIo&)>& run) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  kit::CommandIo io{in, out, err};
  const int status = run(io);
  return {status, out.str(), err.str()};
}

inline KitOutcome Kit(const std::vector<std::string>& args) {
  return Captured([&args](kit::CommandIo& io) { return kit::RunKit(args, io); });
}

}  // namespace nutrimap::testing
