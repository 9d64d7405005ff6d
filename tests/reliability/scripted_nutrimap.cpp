// The whole program on the scripted front end as a process of its own, so that a script can
// fail or kill its system calls: runs in FOLDER on its NUTRDB with the key script KEYS (as in
// the tests: "Enter F2 \"APPLE\" Enter"), printing to PRINTOUT.TXT in the folder as the real
// program does. Status: the program's own when it ended, 3 when the keys ran out first.
#include <cstdio>
#include <string>

#include "app/run.h"
#include "platform/file_printer.h"
#include "scripted_platform.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER KEYS\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  nutrimap::FilePrinter printer(folder + "/PRINTOUT.TXT");
  nutrimap::testing::ScriptedPlatform io;
  io.keyboard.Add(argv[2]);
  nutrimap::Platform platform = io.With({.printer = &printer});
  try {
    const nutrimap::RunResult result = nutrimap::RunNutrimap(platform, folder);
    if (!result.reason.empty()) std::fprintf(stderr, "nutrimap: %s\n", result.reason.c_str());
    return result.status;
  } catch (const nutrimap::testing::ScriptExhausted&) {
    return 3;
  }
}
