// nutrimap-kit: the command line around RunKit.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "kit/command.h"

int main(int argc, char** argv) {
  // A file-size limit is a failed write that the command reports, not its end.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  nutrimap::kit::CommandIo io{std::cin, std::cout, std::cerr};
  const int status = nutrimap::kit::RunKit(args, io);
  std::cout.flush();
  return std::cout ? status : nutrimap::kit::kFailed;
}
