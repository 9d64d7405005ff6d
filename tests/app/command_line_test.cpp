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
  const std::string command = "cd '" + folder.path().string() + "' && '" + kNutrimap + "' " +
                              args + " < /dev/null > '" + out + "' 2> '" + err + "'";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = output.Read("out");
  outcome.err = output.Read("err");
  return outcome;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutTouchingTheFolder) {
  struct Case {
    const char* args;
    const char* firstLine;
  };
  const Case cases[] = {
      {"--help", "Usage: nutrimap [--help | --version]\n"},
      {"--version", "nutrimap " NUTRIMAP_VERSION "\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const Outcome run = RunWith(folder, c.args);
    EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.firstLine) << c.args;
    EXPECT_EQ(run.err, "") << c.args;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << c.args << " left a file";
  }
}

TEST(CommandLine, AnyOtherArgumentIsRefusedWithTheUsageAndStatusTwo) {
  struct Case {
    const char* args;
    const char* firstLine;
  };
  const Case cases[] = {
      {"-h", "nutrimap: unknown argument '-h'\n"},
      {"NUTRDB", "nutrimap: unknown argument 'NUTRDB'\n"},
      {"--help --version", "nutrimap: takes at most one argument\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const Outcome run = RunWith(folder, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.firstLine) << c.args;
    EXPECT_NE(run.err.find("Usage: nutrimap"), std::string::npos) << c.args;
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
