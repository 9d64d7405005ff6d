// Runs the built nutrimap-mkdb as a user would, in a temporary folder, and keeps its status
// and what it wrote to standard output and standard error.
#pragma once

#include <string>
#include <vector>

#include "program_run.h"

namespace nutrimap::testing {

struct MkdbOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool in the folder with the arguments (already quoted for the shell), feeding
// the file "stdin" of the folder, when there is one, as standard input, and sending
// standard output to `out` (the outcome's out when it is .out).
MkdbOutcome RunMkdb(const TempFolder& folder, const std::string& args,
                    const std::string& out = ".out");

// The names in the folder, sorted.
std::vector<std::string> NamesIn(const TempFolder& folder);

}  // namespace nutrimap::testing
