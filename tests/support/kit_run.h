// Runs the built nutrimap-kit as a user would, in a temporary folder, and keeps its status
// and what it wrote to standard output and standard error.
#pragma once

#include <string>
#include <vector>

#include "program_run.h"

namespace nutrimap::testing {

struct KitOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs nutrimap-kit in the folder with the arguments (already quoted for the shell), feeding
// the file "stdin" of the folder, when there is one, as standard input, and sending
// standard output to `out` (the outcome's out when it is .out).
KitOutcome RunKitIn(const TempFolder& folder, const std::string& args,
                    const std::string& out = ".out");

// The bundled food file the build makes, and the whole of a file's bytes.
std::string BundledFoodFile();
std::string ReadWholeFile(const std::string& path);

// The names in the folder, sorted, but for the lock file a NUTRIMAP or a writing command
// leaves beside a food file.
std::vector<std::string> NamesIn(const TempFolder& folder);

}  // namespace nutrimap::testing
