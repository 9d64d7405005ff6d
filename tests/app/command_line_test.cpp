// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The built nutrimap given arguments, as a user tries it first: with standard input and
// output not a terminal, so anything that reached for the terminal would fail.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_run.h"

namespace nutrimap {
namespace {

using testing::TempFolder;

const std::string kNutrimap = std::string(NUTRIMAP_BINARY_DIR) + "/nutrimap";

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs nutrimap in the folder; its output goes to a folder of its own so that the folder it
// runs in can be checked for files it should not have made.
Outcome RunWith(const TempFolder& folder, const std::string& args) {
  const TempFolder output;
  const std::string out = (output.path() / "out").string();
  const std::string err = (output.path() / "err").string();
  const std::string command = "cd '" + folder.path().string() + "' && '" + kNutrimap + "' " + args +
                              " < /dev/null > '" + out + "' 2> '" + err + "'";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = output.Read("out");
  outcome.err = output.Read("err");
  return outcome;
}

TEST(CommandLine, HelpAndVersionAnswerAndOtherArgumentsAreRefusedWithoutTouchingTheFolder) {
  struct Case {
    const char* args;
    int status;
    const char* outStart;  // the first line on standard output
    const char* errStart;  // the first line on standard error
  };
  const Case cases[] = {
      {"--help", 0, "Usage: nutrimap [--help | --version | -V]\n", ""},
      {"--version", 0, "nutrimap " NUTRIMAP_VERSION "\n", ""},
      {"-V", 0, "nutrimap " NUTRIMAP_VERSION "\n", ""},
      {"-v", 2, "", "nutrimap: unknown argument '-v'\n"},
      {"-h", 2, "", "nutrimap: unknown argument '-h'\n"},
      {"NUTRDB", 2, "", "nutrimap: unknown argument 'NUTRDB'\n"},
      {"--help --version", 2, "", "nutrimap: takes at most one argument\n"},
  };
  const auto firstLine = [](const std::string& text) {
    return text.substr(0, text.find('\n') + 1);
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const Outcome run = RunWith(folder, c.args);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
    EXPECT_EQ(firstLine(run.out), c.outStart) << c.args;
    EXPECT_EQ(firstLine(run.err), c.errStart) << c.args;
    // A refusal says how to call the program.
    if (c.status != 0) {
      EXPECT_NE(run.err.find("Usage: nutrimap"), std::string::npos) << c.args;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << c.args << " left a file";
  }
}

TEST(CommandLine, WithoutATerminalItEndsWithTheReasonAndStatusOne) {
  TempFolder folder;
  const Outcome run = RunWith(folder, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nutrimap: needs a terminal to run in\n");
}

}  // namespace
}  // namespace nutrimap
