// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit in the tests, two ways: run inside the test (a command's status and what it
// wrote on standard output and standard error, with nothing on its standard input), or run
// as the built binary in a temporary folder, as a user would.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/command.h"
#include "program_run.h"

namespace nutrimap::testing {

struct KitOutcome {
  int status = -1;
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

// Runs the built nutrimap-kit in the folder with the arguments (already quoted for the
// shell), feeding the file "stdin" of the folder, when there is one, as standard input, and
// sending standard output to `out` (the outcome's out when it is .out). With a timeout, a
// command still running after that many seconds is ended (status 124), so no test hangs.
KitOutcome RunKitIn(const TempFolder& folder, const std::string& args,
                    const std::string& out = ".out", int timeoutSeconds = 0);

// The built nutrimap-kit's path.
std::string KitBinary();

// The bundled food file the build makes, and the whole of a file's bytes.
std::string BundledFoodFile();
std::string ReadWholeFile(const std::string& path);

// The names in the folder, sorted.
std::vector<std::string> NamesIn(const TempFolder& folder);

}  // namespace nutrimap::testing
