/*
 * Tests how the command-line reader turns the program's arguments into an outcome: whether to
 * stop, with which exit status and text, and which sight-log path to use. Each test goes through
 * readArguments, which puts the program name in front as argv[0], so the reader sees the same
 * shape as a real launch.
 */
#include "shell/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the vector by value, so inserting the program name at the front leaves the caller's list
// untouched; the pointers from data() stay valid for the call because the vector lives until the
// function returns.
shell::CommandLineOutcome readArguments(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "korvanix");
  return shell::readCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, NoArgumentsStartsTheProgram) {
  const shell::CommandLineOutcome outcome = readArguments({});
  EXPECT_FALSE(outcome.stop);
  EXPECT_EQ(outcome.text, "");
}

TEST(CommandLine, HelpNamesEveryOptionTheDataSearchAndTheEnvironment) {
  const shell::CommandLineOutcome outcome = readArguments({"--help"});
  EXPECT_TRUE(outcome.stop);
  EXPECT_EQ(outcome.exitStatus, 0);
  // rfind with start position 0 can only match at the very beginning, so a result of 0 checks that
  // the help text opens with the usage line.
  EXPECT_EQ(outcome.text.rfind("Usage: korvanix [--help] [--version] [--classic] [--log FILE] [--replay FILE]\n", 0),
            0u)
      << outcome.text;
  // Each option from commandLineOptions must appear indented by two spaces and followed by a
  // space, so an option added to that list fails here until the help text describes it.
  for (const shell::CommandLineOption& option : shell::commandLineOptions())
    EXPECT_NE(outcome.text.find("  " + std::string(option.name) + " "), std::string::npos) << option.name;
  for (const char* text : {"the current directory, the PATH directories", "KORVANIX_GRAPHICS", "DISPLAY", "TZ",
                           "LPDEST, PRINTER", "COLORTERM"})
    EXPECT_NE(outcome.text.find(text), std::string::npos) << text;
}

TEST(CommandLine, VersionPrintsTheVersion) {
  const shell::CommandLineOutcome outcome = readArguments({"--version"});
  EXPECT_TRUE(outcome.stop);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.text, std::string("korvanix ") + shell::programVersion + "\n");
}

TEST(CommandLine, AnyOtherArgumentGivesTheUsageAndStatus2) {
  struct Case {
    std::vector<const char*> arguments;
    const char* fault;
  };
  // Each message is followed by the whole usage text and the hint line. A value given to --help, a
  // --log with no FILE after it and a plain word placed before --help are all refused with status
  // 2.
  const Case cases[] = {
      {{"-h"}, "korvanix: unknown argument '-h'\n"},
      {{"help"}, "korvanix: unknown argument 'help'\n"},
      {{""}, "korvanix: unknown argument ''\n"},
      {{"--versions"}, "korvanix: unknown argument '--versions'\n"},
      {{"--help=yes"}, "korvanix: --help takes no value\n"},
      {{"DATA.BIN", "--help"}, "korvanix: unknown argument 'DATA.BIN'\n"},
      {{"--log"}, "korvanix: --log needs FILE\n"},
  };
  for (const Case& c : cases) {
    const shell::CommandLineOutcome outcome = readArguments(c.arguments);
    EXPECT_TRUE(outcome.stop) << c.fault;
    EXPECT_EQ(outcome.exitStatus, 2) << c.fault;
    EXPECT_EQ(outcome.text, std::string(c.fault) + shell::usageText() + "Try 'korvanix --help' for more.\n");
  }
  // The first word that ends the program decides.
  EXPECT_EQ(readArguments({"--version", "extra"}).exitStatus, 0);
}

TEST(CommandLine, AnOptionTakesItsValueAsTheNextWordOrAfterAnEqualsSign) {
  // Both spellings must leave stop false and give the same sightLogPath.
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"--log", "sights.csv"}, std::vector<const char*>{"--log=sights.csv"}}) {
    const shell::CommandLineOutcome outcome = readArguments(arguments);
    EXPECT_FALSE(outcome.stop) << outcome.text;
    EXPECT_EQ(outcome.sightLogPath, "sights.csv");
  }
}

} // namespace
