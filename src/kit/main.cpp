// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit: the command line around RunKit.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "kit/command.h"

int main(int argc, char** argv) {
  // Under a file-size limit a write past it would end the command at once, its temporary
  // file left behind; ignored, the write fails (EFBIG) and is reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  nutrimap::kit::CommandIo io{std::cin, std::cout, std::cerr};
  const int status = nutrimap::kit::RunKit(args, io);
  // What went to standard output is part of the result: output that could not be written
  // is a failure.
  errno = 0;
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "nutrimap-kit: standard output: " << std::strerror(errno ? errno : EIO) << "\n";
    return nutrimap::kit::kFailed;
  }
  return status;
}
