// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef NUTRIMAP_BINARY_DIR
#error "NUTRIMAP_BINARY_DIR must name the build folder"
#endif

namespace nutrimap::testing {

// Builds one shell line and runs it. The redirections follow the cd, so stdin, .err and a relative
// out are names in the folder.
KitOutcome RunKitIn(const TempFolder& folder, const std::string& args, const std::string& out,
                    int timeoutSeconds) {
  const std::string kKit = KitBinary();
  const std::string dir = folder.path().string();
  const bool input = std::filesystem::exists(folder.path() / "stdin");
  const std::string timeout =
      timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : "";
  const std::string command = "cd '" + dir + "' && " + timeout + "'" + kKit + "' " + args +
                              (input ? " < stdin" : " < /dev/null") + " > " + out + " 2> .err";
  const int raw = std::system(command.c_str());
  KitOutcome outcome;
  // The system call returns a wait status, not the exit code, so the code is unpacked from it. -1
  // stands for a shell that did not exit normally.
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // Output sent to another name is left where it went, for the caller to inspect, and the
  // outcome's out stays empty.
  if (out == ".out") outcome.out = folder.Read(".out");
  outcome.err = folder.Read(".err");
  // The capture files go, so that a later listing or snapshot of the folder shows only what the
  // command left. Removing a .out that was never made is no error.
  std::filesystem::remove(folder.path() / ".out");
  std::filesystem::remove(folder.path() / ".err");
  return outcome;
}

std::string KitBinary() {
  return std::string(NUTRIMAP_BINARY_DIR) + "/nutrimap-kit";
}

std::string BundledFoodFile() {
  return std::string(NUTRIMAP_BINARY_DIR) + "/data/NUTRDB";
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace nutrimap::testing
